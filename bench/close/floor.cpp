/*
 * Replays the file work of a close with plain system calls, in an order that leaves the old files
 * in place until the commit record is on disk. run_floor drives small helpers that open, read,
 * write, copy and sync through Fd, which closes its descriptor on every way out. The helpers add
 * to one file-wide set of counters, so only one run may be under way at a time. A failed call in a
 * helper throws through fail and leaves the folder as it stood at that step.
 */
#include "bench/close/floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tq::bench {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBuffer = 1 << 20;
constexpr std::size_t kJournalRecord = 54;
constexpr std::size_t kEmployeeRecord = 332;
constexpr std::size_t kEmployeeIndexEntry = 8;

// The calls of the run under way.
FloorCalls calls;

// The message takes errno as it stands on entry, so call this straight after the failing call,
// before another one can overwrite it.
[[noreturn]] void fail(const char* what, const std::string& path) {
  throw std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(errno));
}

class Fd {
 public:
  Fd(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {
    if (fd_ < 0) fail("open", path);
  }
  ~Fd() { ::close(fd_); }
  // A copy would close the same descriptor twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

void sync_fd(const Fd& fd, const std::string& path) {
  if (::fdatasync(fd.get()) != 0) fail("fdatasync", path);
  ++calls.syncs;
}

// Syncing a file does not by itself make its name durable; syncing the folder does that for files
// created, renamed or removed in it.
void sync_folder(const std::string& path) {
  const Fd folder(path, O_RDONLY | O_DIRECTORY);
  if (::fsync(folder.get()) != 0) fail("fsync", path);
  ++calls.syncs;
}

Bytes read_all(const std::string& path) {
  const Fd in(path, O_RDONLY);
  Bytes bytes;
  std::size_t done = 0;
  for (;;) {
    // Grows by a full buffer before each read and is cut to size at the end. A file of 1.5 MiB may
    // come as 1 MiB, then 0.5 MiB, then the 0 that ends the loop.
    bytes.resize(done + kBuffer);
    const ssize_t n = ::read(in.get(), bytes.data() + done, kBuffer);
    if (n < 0) fail("read", path);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// Carries on after a short write. With full writes, 2.5 MiB takes three calls; empty data takes
// none, so an empty file costs a sync but no write.
void write_all(const Fd& out, const std::uint8_t* data, std::size_t size, const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(out.get(), data + done, std::min(size - done, kBuffer));
    if (n <= 0) fail("write", path);
    ++calls.writes;
    done += static_cast<std::size_t>(n);
  }
}

// A new file with these contents, synced.
void write_synced(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const Fd out(path, O_WRONLY | O_CREAT | O_TRUNC);
  write_all(out, data, size, path);
  sync_fd(out, path);
}

void append_synced(const std::string& path, const std::string& text) {
  const Fd out(path, O_WRONLY | O_CREAT | O_APPEND);
  write_all(out, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
  sync_fd(out, path);
}

// A copy, synced: the system copies the bytes, as a close may have it do.
void copy_synced(const std::string& from, const std::string& to) {
  const Fd in(from, O_RDONLY);
  const Fd out(to, O_WRONLY | O_CREAT | O_TRUNC);
  for (;;) {
    // Null offsets make the call use and advance both descriptors' own positions, so each turn
    // continues where the last stopped, until 0 marks the end of the source.
    const ssize_t n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, kBuffer * 16, 0);
    if (n < 0) fail("copy", from);
    if (n == 0) break;
    ++calls.copies;
  }
  sync_fd(out, to);
}

void rename_over(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) fail("rename", from);
}

std::vector<std::string> plain_files(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) fail("list", directory);
  while (const dirent* entry = ::readdir(dir)) {
    // Passing over dot names keeps the mark and the ".tqnew" files out of the list, and the type
    // test keeps out "prior".
    if (entry->d_type == DT_REG && entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// The journal of the new period: the reversing and recurring lines carried to its
// front, the rest of the file as it was.
Bytes carried_journal(const Bytes& journal) {
  Bytes carried;
  carried.reserve(journal.size());
  // A partial record at the end is not examined here, but the tail copied below still includes it.
  for (std::size_t at = 0; at + kJournalRecord <= journal.size(); at += kJournalRecord) {
    if (std::memcmp(&journal[at], "REVJ", 4) == 0 || std::memcmp(&journal[at], "RECJ", 4) == 0) {
      carried.insert(carried.end(), journal.begin() + static_cast<std::ptrdiff_t>(at),
                     journal.begin() + static_cast<std::ptrdiff_t>(at + kJournalRecord));
    }
  }
  // The tail starts at the length already carried, so the size never changes. With records A,
  // REVJ, C (162 bytes), 54 bytes are carried and bytes 54 to 161 follow, giving REVJ, REVJ, C.
  carried.insert(carried.end(), journal.begin() + static_cast<std::ptrdiff_t>(carried.size()),
                 journal.end());
  return carried;
}

std::string lines(const char* tag, const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += std::string(tag) + " " + name + "\r\n";
  return text;
}

}  // namespace

FloorCalls run_floor(const std::string& base, const std::string& code, const std::string& period,
                     bool year_end, double kept_share) {
  calls = {};
  const std::string dir = base + "/" + code;
  auto at = [&](const std::string& name) { return dir + "/" + name; };
  const std::string mark = at(".CLOSING");

  // The restore point: the period backups, the mark, the prior copies, all synced.
  copy_synced(at("GLTRAN.CTL"), at("GLTRAN" + period + ".CTL"));
  copy_synced(at("GLTRAN"), at("GLTRAN" + period));
  copy_synced(at("COA.NDX"), at("COA" + period + ".NDX"));
  copy_synced(at("GLCOA"), at("GLCOA" + period));
  append_synced(mark, "The close of " + code + " did not finish.\r\nSTAGED\r\n");
  // Makes the mark's own name durable, along with the four backups, before anything further is
  // done.
  sync_folder(dir);
  ::mkdir(at("prior").c_str(), 0777);
  // The close has made the missing data files (empty) by now, and "prior" holds
  // the check control as the new period starts.
  { const Fd made(at("tqgpa.idx"), O_WRONLY | O_CREAT); }
  // Listed after the backups and tqgpa.idx are made, so they are copied into "prior" as well.
  std::vector<std::string> names = plain_files(dir);
  for (const std::string& name : names) copy_synced(at(name), at("prior/" + name));
  const Bytes check_control(12, 0);
  write_synced(at("prior/CHECK.CTL"), check_control.data(), check_control.size());
  // Added after the copy loop, because its copy is written from zeros, yet the mark must still
  // name it.
  names.emplace_back("CHECK.CTL");
  sync_folder(at("prior"));
  sync_folder(dir);
  append_synced(mark, lines("PRIOR", names));

  // One read of each file the close changes, and of the indexes it finds records by.
  read_all(at("COA.NDX"));
  // The contents are dropped; only the cost of the read matters.
  read_all(at("CIP.NDX"));
  read_all(at("PAYEE.IDX"));
  const Bytes employee_index = read_all(at("EMPLOYEE.IDX"));
  const Bytes employees = read_all(at("EMPLOYEE.FIL"));
  std::vector<std::pair<std::string, Bytes>> changed;
  // Room for all of them at once (g++ 12 at -O3 also warns of a growth from empty).
  changed.reserve(16);
  changed.emplace_back("GLCOA", read_all(at("GLCOA")));
  changed.emplace_back("GLTRAN", carried_journal(read_all(at("GLTRAN"))));
  Bytes control = read_all(at("GLTRAN.CTL"));
  // Clears the first 10 bytes, or the whole record when it is shorter, and leaves the rest as
  // read.
  std::fill_n(control.begin(), std::min<std::size_t>(control.size(), 10), std::uint8_t{0});
  changed.emplace_back("GLTRAN.CTL", std::move(control));
  changed.emplace_back("CHECK.CTL", check_control);
  changed.emplace_back("CLIENT", read_all(at("CLIENT")));
  changed.emplace_back("TQCIP", read_all(at("TQCIP")));
  changed.emplace_back("PAYEE.FIL", read_all(at("PAYEE.FIL")));
  changed.emplace_back("arinvi.fil", Bytes());
  if (year_end) {
    // Rounds down to whole employees: 3320 bytes are 10 records, and a share of 0.75 keeps 7, so
    // 56 index bytes and 2324 record bytes. The share must lie between 0 and 1, or the record
    // range would run outside the file.
    const auto kept = static_cast<std::size_t>(static_cast<double>(employees.size()) /
                                               kEmployeeRecord * kept_share);
    // The index may hold fewer entries than there are employees kept, so the cut stops at its end.
    const std::size_t index_kept = std::min(employee_index.size(), kept * kEmployeeIndexEntry);
    changed.emplace_back("EMPLOYEE.IDX",
                         Bytes(employee_index.begin(),
                               employee_index.begin() + static_cast<std::ptrdiff_t>(index_kept)));
    changed.emplace_back("EMPLOYEE.FIL",
                         Bytes(employees.begin(), employees.begin() + static_cast<std::ptrdiff_t>(
                                                                          kept * kEmployeeRecord)));
    changed.emplace_back("oldemp.idx", employee_index);
    changed.emplace_back("oldemp.fil", employees);
  } else {
    changed.emplace_back("EMPLOYEE.FIL", employees);
  }

  // The new contents beside the old, synced, then the commit record.
  std::vector<std::string> changed_names;
  for (const auto& [name, bytes] : changed) {
    // Each new file sits in the same folder as the one it replaces, so the later rename only swaps
    // a name and moves no data.
    write_synced(at("." + name + ".tqnew"), bytes.data(), bytes.size());
    changed_names.push_back(name);
  }
  const std::string default_client = "\"" + code + "\"\r\n";
  const std::string office_new = base + "/.DEFAULT.I1." + code + ".tqnew";
  write_synced(office_new, reinterpret_cast<const std::uint8_t*>(default_client.data()),
               default_client.size());
  // Both folders are synced before the commit record is written, so that COMMIT never reaches the
  // disk ahead of the files it names.
  sync_folder(dir);
  sync_folder(base);
  const std::vector<std::string> removed = {"note01.txt", "YTDSALES"};
  // The removals, the replacements and COMMIT go in one append with COMMIT last, so a record cut
  // short lacks its closing line. No old file has been removed or replaced up to here.
  append_synced(mark, lines("REMOVE", removed) + lines("REPLACE", changed_names) +
                          "REPLACE DEFAULT.I1\r\nCOMMIT\r\n");

  // The new files take the place of the old; the mark goes.
  for (const std::string& name : removed) ::unlink(at(name).c_str());
  for (const std::string& name : changed_names) rename_over(at("." + name + ".tqnew"), at(name));
  rename_over(office_new, base + "/DEFAULT.I1");
  // The renames and removals must be durable before the mark goes; otherwise a crash could leave
  // old files with no mark to tell of it.
  sync_folder(dir);
  sync_folder(base);
  if (::unlink(mark.c_str()) != 0) fail("remove", mark);
  // Makes the removal of the mark itself durable, which ends the run.
  sync_folder(dir);
  return calls;
}

}  // namespace tq::bench
