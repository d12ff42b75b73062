/*
 * Prepares the client directory a close starts from and sets a layer of hooks between the close
 * and the real files. An opened file comes back wrapped, so its reads and writes pass through the
 * same hook as opens, copies and deletions. The hook runs before the inner operation, so one that
 * throws leaves the disk as it was. Size, truncation and attribute queries go straight to the
 * inner layer.
 */
#include "tests/close/client_fixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "close/close_driver.h"
#include "records/fields.h"

namespace tq::test {

namespace {

class FaultyFile : public File {
 public:
  // Holds a reference to the file system, which must therefore outlive the file. The path is kept
  // as given to open, so the hook sees the same name for a read as for the opening.
  FaultyFile(FaultyFileSystem& fs, std::unique_ptr<File> inner, std::string path)
      : fs_(fs), inner_(std::move(inner)), path_(std::move(path)) {}
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    fs_.check("read", path_);
    return inner_->read(offset, out);
  }
  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    fs_.check("write", path_);
    inner_->write(offset, data);
  }
  std::uint64_t size() override { return inner_->size(); }
  void truncate(std::uint64_t length) override { inner_->truncate(length); }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

void write_client(const TempDir& dir, const ClientSetup& setup) {
  // Two records of 151 bytes lie back to back. Offsets below count from the start of each record,
  // so byte 94 of the second is byte 245 of the file.
  Bytes client(2 * 151, 0);
  std::span<std::uint8_t> record1(client.data(), 151);
  std::span<std::uint8_t> record2(client.data() + 151, 151);
  put_text(record1, 0, 35, setup.name);
  put_text(record1, 105, 6, setup.fiscal_year_end_date);
  put_text(record1, 120, 6, setup.processing_date);
  put_i16(record1, 126, setup.fiscal_year_end);
  put_text(record1, 128, 6, "4000");
  put_text(record2, 93, 1, setup.ytd_detail_code);
  // Fills exactly six bytes: "3000" is followed by two blanks, and a longer account is cut after
  // its sixth character.
  for (std::size_t i = 0; i < 6; ++i) {
    record2[94 + i] = i < setup.capital_account.size()
                          ? static_cast<std::uint8_t>(setup.capital_account[i])
                          : std::uint8_t{' '};
  }
  // Stored as a byte value, not as digits: 12 periods become the byte 0x0C.
  record2[150] = static_cast<std::uint8_t>(setup.periods);
  dir.write(setup.code + "/CLIENT", client);

  // The count takes bytes 0 to 1, the balance 2 to 9 and the flags 10 to 34; the last four bytes
  // stay zero.
  Bytes control(39, 0);
  put_i16(control, 0, setup.journal_count);
  put_f64(control, 2, setup.journal_balance);
  put_text(control, 10, 25, setup.report_flags);
  dir.write(setup.code + "/GLTRAN.CTL", control);

  // Eight zero bytes for each entry, so the file's length alone carries the count; no employees
  // gives an empty file.
  dir.write(setup.code + "/EMPLOYEE.IDX", Bytes(8 * static_cast<std::size_t>(setup.employees), 0));
  dir.write(setup.code + "/PAYEE.IDX", Bytes(8 * static_cast<std::size_t>(setup.payees), 0));
}

std::unique_ptr<File> FaultyFileSystem::open(const std::string& path, Access access, Share share,
                                             Creation creation) {
  check("open", path);
  return std::make_unique<FaultyFile>(*this, inner_.open(path, access, share, creation), path);
}
void FaultyFileSystem::copy(const std::string& source, const std::string& target) {
  // The hook sees the source only, so a test that fails a copy must match the name copied from,
  // not the backup's name.
  check("copy", source);
  inner_.copy(source, target);
}
void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  check("rename", from);
  inner_.rename(from, to);
}
void FaultyFileSystem::remove(const std::string& path) {
  check("remove", path);
  inner_.remove(path);
}
std::vector<DirEntry> FaultyFileSystem::list(const std::string& pattern) {
  check("list", pattern);
  return inner_.list(pattern);
}
void FaultyFileSystem::make_directory(const std::string& path) {
  check("mkdir", path);
  inner_.make_directory(path);
}
std::optional<PathAttributes> FaultyFileSystem::attributes(const std::string& path) {
  return inner_.attributes(path);
}
void FaultyFileSystem::pause_before_retry() {
  // The count runs over the life of the object, not for each lock. With the default limit, pause
  // 2001 throws.
  if (++pauses > most_pauses) throw Failure(code::kPathFileAccess);  // fail, never hang
  if (on_pause) on_pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void CloseRun::run(const std::string& code) {
  run_close(platform, lib, code);
}

std::vector<std::string> CloseRun::message_texts() const {
  std::vector<std::string> texts;
  for (const auto& r : op.of_kind("message")) texts.push_back(r.text);
  return texts;
}

std::string bytes_of(const TempDir& dir, const std::string& relative) {
  return dir.read_text(relative);
}

std::vector<std::string> file_names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    // Skipping directories lets a test list the current directory without meeting the client
    // directories in it.
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes the result comparable with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tq::test
