/*
 * Lays out a client directory on disk and runs a close against it through a file layer that a test
 * can make fail. Each operation the file system overrides, apart from the retry pause, goes to the
 * hook first and is forwarded only if the hook does not throw. Files it opens come back wrapped,
 * so their reads and writes reach the same hook under the path they were opened with. A test
 * therefore writes the client, sets the hook and queues the operator's answers before it starts
 * the run.
 */
#include "tests/close/client_fixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "close/close_driver.h"
#include "records/client_record.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"

namespace tq::test {

namespace {

// Keeps a reference to the file system that opened it, so that object must outlive the file. The
// path is stored because read and write receive none, yet the hook needs one to pick its target.
class FaultyFile : public File {
 public:
  FaultyFile(FaultyFileSystem& fs, std::unique_ptr<File> inner, std::string path)
      : fs_(fs), inner_(std::move(inner)), path_(std::move(path)) {}
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    fs_.check("read", path_);
    return inner_->read(offset, out);
  }
  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    // Asked before the inner write, so a hook that throws leaves the bytes on disk as they were.
    fs_.check("write", path_);
    inner_->write(offset, data);
  }
  // Size, truncate and sync bypass the hook, so a test cannot make them fail through it.
  std::uint64_t size() override { return inner_->size(); }
  void truncate(std::uint64_t length) override { inner_->truncate(length); }
  void sync() override { inner_->sync(); }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

void write_client(const TempDir& dir, const ClientSetup& setup) {
  // Both records lie back to back in one zero-filled buffer; any field not set below stays zero
  // bytes in the file.
  Bytes client(client1::kLength + client2::kLength, 0);
  std::span<std::uint8_t> record1(client.data(), client1::kLength);
  std::span<std::uint8_t> record2(client.data() + client1::kLength, client2::kLength);
  put_text(record1, client1::kName, setup.name);
  put_text(record1, client1::kFiscalYearEndDate, setup.fiscal_year_end_date);
  put_text(record1, client1::kProcessingDate, setup.processing_date);
  put_i16(record1, client1::kFiscalYearEnd, setup.fiscal_year_end);
  put_text(record1, client1::kFirstIncomeAccount, "4000");
  put_text(record2, client2::kYtdDetailCode, setup.ytd_detail_code);
  put_text(record2, client2::kCapitalAccount, setup.capital_account);
  put_byte(record2, client2::kPeriodsPerYear, static_cast<std::uint8_t>(setup.periods));
  dir.write(setup.code + "/CLIENT", client);

  dir.write(setup.code + "/GLTRAN.CTL",
            control::encode({setup.journal_count, setup.journal_balance, setup.report_flags, 0}));

  // The entries are all zero bytes, so the count shows only in the file's length; a count of 0
  // gives an empty file.
  const auto empty_index = [](int entries) {
    return Bytes(index_entry::kLength * static_cast<std::size_t>(entries), 0);
  };
  dir.write(setup.code + "/EMPLOYEE.IDX", empty_index(setup.employees));
  dir.write(setup.code + "/PAYEE.IDX", empty_index(setup.payees));
}

std::unique_ptr<File> FaultyFileSystem::open(const std::string& path, Access access, Share share,
                                             Creation creation) {
  check("open", path);
  return std::make_unique<FaultyFile>(*this, inner().open(path, access, share, creation), path);
}
void FaultyFileSystem::copy(const std::string& source, const std::string& target) {
  // Only the source name reaches the hook, so a test selects a copy by what is copied, not by its
  // target. Rename likewise reports the old name.
  check("copy", source);
  inner().copy(source, target);
}
void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  check("rename", from);
  inner().rename(from, to);
}
void FaultyFileSystem::remove(const std::string& path) {
  check("remove", path);
  inner().remove(path);
}
std::vector<DirEntry> FaultyFileSystem::list(const std::string& pattern) {
  check("list", pattern);
  return inner().list(pattern);
}
void FaultyFileSystem::make_directory(const std::string& path) {
  check("mkdir", path);
  inner().make_directory(path);
}
void FaultyFileSystem::pause_before_retry() {
  // With the default limit, pauses 1 to 2000 sleep and the 2001st throws. The counter is not reset
  // here, so several closes on one object share the limit.
  if (++pauses > most_pauses) throw Failure(code::kPathFileAccess);  // fail, never hang
  // Runs before the sleep, so whatever the test changes here, such as letting go of a lock, is in
  // place when the caller tries again.
  if (on_pause) on_pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

CloseOutcome CloseRun::run(const std::string& code) {
  return run_close(platform, lib, code);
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
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no guaranteed order; sorting lets tests compare the result with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tq::test
