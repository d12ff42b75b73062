#include "platform/linux/linux_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/failure.h"

namespace tq {

namespace {

// --- error codes -----------------------------------------------------------

int code_for_errno(int error) {
  switch (error) {
    case ENOENT:
      return code::kFileNotFound;
    case ENOTDIR:
      return code::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
      return code::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EWOULDBLOCK:
      return code::kPermissionDenied;
    case EBADF:
      return code::kBadFileMode;
    default:
      return code::kPathFileAccess;
  }
}

std::string parent_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool is_directory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing file is 53, but a missing directory on the way to it is 76.
[[noreturn]] void fail(int error, const std::string& path) {
  if (error == ENOENT && !is_directory(parent_of(path))) throw Failure(code::kPathNotFound);
  if (error == EWOULDBLOCK) throw Failure::held_elsewhere();
  throw Failure(code_for_errno(error));
}

// --- names -------------------------------------------------------------------

char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_upper(x) == ascii_upper(y);
         });
}

// Orders names as a case-blind directory listing does; ties by bytes, so that the
// order never depends on the order the system hands entries out.
bool listing_order(const std::string& a, const std::string& b) {
  const auto blind =
      std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                   [](char x, char y) { return ascii_upper(x) < ascii_upper(y); });
  if (blind) return true;
  if (same_ignoring_case(a, b)) return a < b;
  return false;
}

std::string drop_trailing_periods_and_blanks(std::string component) {
  while (!component.empty() && (component.back() == '.' || component.back() == ' ')) {
    component.pop_back();
  }
  return component;
}

std::string join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::vector<std::string> directory_names(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(), listing_order);
  return names;
}

// The existing spelling of name in directory: an exact match first, else the first
// name equal without regard to case, else the name as written.
std::string existing_spelling(const std::string& directory, const std::string& name) {
  struct stat st {};
  if (::lstat(join(directory, name).c_str(), &st) == 0) return name;
  for (const auto& candidate : directory_names(directory)) {
    if (same_ignoring_case(candidate, name)) return candidate;
  }
  return name;
}

// The components of a library name: backslashes and slashes separate them; "."
// and empty components vanish; ".." is kept for the system to resolve.
std::vector<std::string> components_of(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  auto flush = [&] {
    std::string trimmed = current;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    if (trimmed == "..") {
      parts.push_back(trimmed);
    } else {
      trimmed = drop_trailing_periods_and_blanks(trimmed);
      if (!trimmed.empty()) parts.push_back(trimmed);
    }
    current.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      current.push_back(c);
    }
  }
  flush();
  return parts;
}

// --- locks ---------------------------------------------------------------------

// Fails with 70 when another opener holds the file in a way that forbids taking
// the lock `kind` (LOCK_EX for delete and rename, LOCK_SH for reading a copy's
// source). A path that cannot be opened is left for the operation to report.
void ensure_not_held(const std::string& real_path, int kind) {
  const int fd = ::open(real_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  const bool held = ::flock(fd, kind | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  if (held) throw Failure::held_elsewhere();
}

// --- files ---------------------------------------------------------------------

class LinuxFile : public File {
 public:
  LinuxFile(int fd, Access access, bool append) : fd_(fd), access_(access), append_(append) {}
  ~LinuxFile() override { ::close(fd_); }  // closing also releases the lock
  LinuxFile(const LinuxFile&) = delete;
  LinuxFile& operator=(const LinuxFile&) = delete;

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (access_ == Access::kWrite) throw Failure(code::kBadFileMode);
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n =
          ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Failure(code_for_errno(errno));
      }
      if (n == 0) break;  // end of file
      done += static_cast<std::size_t>(n);
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::uint8_t{0});
    return done;
  }

  // In append mode every write goes to the current end, whatever the offset.
  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    if (access_ == Access::kRead) throw Failure(code::kBadFileMode);
    if (append_) offset = size();
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n =
          ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Failure(code_for_errno(errno));
      }
      if (n == 0) throw Failure(code::kDiskFull);
      done += static_cast<std::size_t>(n);
    }
  }

  std::uint64_t size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw Failure(code_for_errno(errno));
    return static_cast<std::uint64_t>(st.st_size);
  }

  void truncate(std::uint64_t length) override {
    if (access_ == Access::kRead) throw Failure(code::kBadFileMode);
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) throw Failure(code_for_errno(errno));
  }

 private:
  int fd_;
  Access access_;
  bool append_;
};

// Copies the bytes of one open descriptor to another.
void copy_bytes(int from, int to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failure(code_for_errno(errno));
    }
    if (n == 0) return;
    ssize_t written = 0;
    while (written < n) {
      const ssize_t w = ::write(to, buffer.data() + written, static_cast<std::size_t>(n - written));
      if (w < 0) {
        if (errno == EINTR) continue;
        throw Failure(code_for_errno(errno));
      }
      if (w == 0) throw Failure(code::kDiskFull);
      written += w;
    }
  }
}

// Closes a descriptor on every way out of a scope.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
};

// --- wildcards -----------------------------------------------------------------

bool wildcard_match(const char* pattern, const char* name) {
  // Iterative matcher with one backtrack point for the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern != '\0' &&
               (*pattern == '?' || ascii_upper(*pattern) == ascii_upper(*name))) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// As on Windows, a pattern ending in ".*" also matches names without an
// extension ("*.*" lists everything, "gl*.*" lists "GLCOA").
bool name_matches(const std::string& pattern, const std::string& name) {
  if (wildcard_match(pattern.c_str(), name.c_str())) return true;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos) {
    return wildcard_match(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  }
  return false;
}

}  // namespace

LinuxFileSystem::LinuxFileSystem(std::string base_directory) : base_(std::move(base_directory)) {
  while (base_.size() > 1 && base_.back() == '/') base_.pop_back();
  if (base_.empty()) base_ = ".";
}

std::string LinuxFileSystem::resolve(const std::string& path) const {
  std::string resolved = (!path.empty() && (path[0] == '/' || path[0] == '\\')) ? "/" : base_;
  for (const auto& component : components_of(path)) {
    const std::string spelling =
        component == ".." ? component : existing_spelling(resolved, component);
    resolved = join(resolved, spelling);
  }
  return resolved;
}

std::unique_ptr<File> LinuxFileSystem::open(const std::string& path, Access access, Share share,
                                            Creation creation) {
  const std::string real = resolve(path);
  const bool truncating = creation == Creation::kCreateOrTruncate;
  int flags = O_CLOEXEC;
  // Cutting the file waits until the lock is held, so that a file held elsewhere
  // is never cut; a read-only opener that cuts needs write access for that.
  if (access == Access::kRead && !truncating) {
    flags |= O_RDONLY;
  } else if (access == Access::kWrite) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDWR;
  }
  if (creation != Creation::kOpenExisting) flags |= O_CREAT;

  const int fd = ::open(real.c_str(), flags, 0666);
  if (fd < 0) fail(errno, real);
  FdGuard guard{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) fail(errno, real);
  if (S_ISDIR(st.st_mode)) throw Failure(code::kPathFileAccess);

  const int kind = share == Share::kExclusive ? LOCK_EX : LOCK_SH;
  if (::flock(fd, kind | LOCK_NB) != 0) fail(errno, real);
  if (truncating && ::ftruncate(fd, 0) != 0) fail(errno, real);

  guard.fd = -1;
  return std::make_unique<LinuxFile>(fd, access, creation == Creation::kAppend);
}

void LinuxFileSystem::copy(const std::string& source, const std::string& target) {
  const std::string from = resolve(source);
  const std::string to = resolve(target);
  ensure_not_held(from, LOCK_SH);
  ensure_not_held(to, LOCK_EX);

  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail(errno, from);
  FdGuard in_guard{in};
  struct stat st {};
  if (::fstat(in, &st) != 0) fail(errno, from);
  if (S_ISDIR(st.st_mode)) throw Failure(code::kPathFileAccess);

  // The copy is written beside the target and renamed over it, so that a failed
  // copy (disk full) leaves the old target whole.
  const std::string temporary = join(parent_of(to), ".tqcopy-" + std::to_string(::getpid()));
  const int out =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) fail(errno, to);
  FdGuard out_guard{out};
  try {
    copy_bytes(in, out);
    if (::rename(temporary.c_str(), to.c_str()) != 0) fail(errno, to);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

void LinuxFileSystem::rename(const std::string& from, const std::string& to) {
  const std::string old_path = resolve(from);
  std::string new_path = resolve(to);
  // A rename that only changes the letter case resolves onto itself: keep the
  // new spelling as written.
  if (new_path == old_path) {
    const auto parts = components_of(to);
    if (parts.empty()) throw Failure(code::kPathFileAccess);
    new_path = join(parent_of(old_path), parts.back());
    if (new_path == old_path) return;
  } else {
    struct stat st {};
    if (::lstat(new_path.c_str(), &st) == 0) throw Failure(code::kPathFileAccess);
  }
  struct stat st {};
  if (::lstat(old_path.c_str(), &st) != 0) fail(errno, old_path);
  if (S_ISREG(st.st_mode)) ensure_not_held(old_path, LOCK_EX);
  if (::rename(old_path.c_str(), new_path.c_str()) != 0) fail(errno, new_path);
}

void LinuxFileSystem::remove(const std::string& path) {
  const std::string real = resolve(path);
  ensure_not_held(real, LOCK_EX);
  if (::unlink(real.c_str()) != 0) fail(errno, real);
}

std::vector<DirEntry> LinuxFileSystem::list(const std::string& pattern) {
  auto parts = components_of(pattern);
  std::vector<DirEntry> entries;
  if (parts.empty()) return entries;
  const std::string wildcard = parts.back();
  parts.pop_back();
  std::string directory_name;
  if (!pattern.empty() && (pattern[0] == '/' || pattern[0] == '\\')) directory_name = "/";
  for (const auto& part : parts) directory_name += part + "\\";
  const std::string directory = directory_name.empty() ? base_ : resolve(directory_name);

  for (const auto& name : directory_names(directory)) {
    if (!name_matches(wildcard, name)) continue;
    struct stat st {};
    if (::stat(join(directory, name).c_str(), &st) != 0) continue;  // vanished or dangling
    DirEntry entry;
    entry.name = name;
    entry.directory = S_ISDIR(st.st_mode);
    entry.hidden = name[0] == '.';
    entry.size = entry.directory ? 0 : static_cast<std::uint64_t>(st.st_size);
    entries.push_back(std::move(entry));
  }
  return entries;
}

void LinuxFileSystem::make_directory(const std::string& path) {
  const std::string real = resolve(path);
  if (::mkdir(real.c_str(), 0777) != 0) {
    if (errno == ENOENT) throw Failure(code::kPathNotFound);
    fail(errno, real);  // an existing name gives 75
  }
}

std::optional<PathAttributes> LinuxFileSystem::attributes(const std::string& path) {
  const std::string real = resolve(path);
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0) return std::nullopt;
  PathAttributes attributes;
  attributes.directory = S_ISDIR(st.st_mode);
  const std::string name = real.substr(real.find_last_of('/') + 1);
  attributes.hidden = !name.empty() && name[0] == '.';
  attributes.size = attributes.directory ? 0 : static_cast<std::uint64_t>(st.st_size);
  return attributes;
}

void LinuxFileSystem::pause_before_retry() {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace tq
