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
#include <memory>
#include <thread>
#include <utility>

#include "platform/ascii.h"
#include "platform/failure.h"
#include "platform/held_file_cache.h"
#include "platform/windows_names.h"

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

std::string join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string join_all(std::string directory, const std::vector<std::string>& names) {
  for (const std::string& name : names) directory = join(directory, name);
  return directory;
}

struct DirectoryName {
  std::string name;
  unsigned char type;  // DT_DIR, DT_REG, ...; DT_UNKNOWN where the system does not say
};

std::vector<DirectoryName> directory_names(const std::string& directory) {
  std::vector<DirectoryName> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back({std::move(name), entry->d_type});
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(), [](const DirectoryName& a, const DirectoryName& b) {
    return windows_names::listed_before(a.name, b.name);
  });
  return names;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The existing spelling of name in directory: an exact match first, else the first
// name equal without regard to case in listing order, else the name as written.
// Capitals come before small letters in that order, so the name in capitals, the
// usual spelling of the library's files, is the first such name whenever it
// exists: it is tried before the directory is listed. `exact_missing` says the
// exact match is known to be missing.
std::string existing_spelling(const std::string& directory, const std::string& name,
                              bool exact_missing = false) {
  if (!exact_missing && exists(join(directory, name))) return name;
  std::string capitals = ascii_upper(name);
  if (capitals != name && exists(join(directory, capitals))) return capitals;
  for (const auto& candidate : directory_names(directory)) {
    if (same_ignoring_case(candidate.name, name)) return candidate.name;
  }
  return name;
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

  void sync() override {
    if (::fdatasync(fd_) != 0) throw Failure(code_for_errno(errno));
  }

 private:
  int fd_;
  Access access_;
  bool append_;
};

// Copies the bytes of one open descriptor to another with buffers, for file
// systems that cannot copy by themselves.
void copy_through_buffer(int from, int to) {
  // Left unfilled: most calls only look for what a source gained, and read nothing.
  constexpr std::size_t kBuffer = std::size_t{1} << 20;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
  for (;;) {
    const ssize_t n = ::read(from, buffer.get(), kBuffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failure(code_for_errno(errno));
    }
    if (n == 0) return;
    ssize_t written = 0;
    while (written < n) {
      const ssize_t w = ::write(to, buffer.get() + written, static_cast<std::size_t>(n - written));
      if (w < 0) {
        if (errno == EINTR) continue;
        throw Failure(code_for_errno(errno));
      }
      if (w == 0) throw Failure(code::kDiskFull);
      written += w;
    }
  }
}

// Copies all of `from` (`size` bytes when measured) into the empty `to`: the system
// copies within the kernel where it can; where it cannot copy between the two file
// systems at all, the bytes go through a buffer.
void copy_bytes(int from, int to, std::uint64_t size) {
  std::uint64_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(size - done), 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      const bool unsupported =
          errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
      if (unsupported && done == 0) return copy_through_buffer(from, to);
      throw Failure(code_for_errno(errno));
    }
    if (n == 0) break;  // the source has become shorter
    done += static_cast<std::uint64_t>(n);
  }
  // Whatever the source gained since it was measured follows.
  copy_through_buffer(from, to);
}

// Closes a descriptor on every way out of a scope.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) ::close(fd);
  }
};

// --- the lock of a lock file ---------------------------------------------------

// An open file description lock on the first byte: it conflicts with the record
// locks that another process takes on the same byte (the Windows layer under Wine
// maps its byte-range locks onto those), not with the whole-file locks of the
// shared-with-nobody opens, and the system drops it when the descriptor goes.
bool lock_first_byte(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool same_file(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

class LinuxHeldLock : public HeldLock {
 public:
  LinuxHeldLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // Removed while still locked, so that nobody takes the lock of a file that is
  // about to go.
  ~LinuxHeldLock() override {
    ::unlink(path_.c_str());
    ::close(fd_);
  }
  LinuxHeldLock(const LinuxHeldLock&) = delete;
  LinuxHeldLock& operator=(const LinuxHeldLock&) = delete;

 private:
  int fd_;
  std::string path_;
};

}  // namespace

LinuxFileSystem::LinuxFileSystem(std::string base_directory) : base_(std::move(base_directory)) {
  while (base_.size() > 1 && base_.back() == '/') base_.pop_back();
  if (base_.empty()) base_.push_back('.');
}

std::string LinuxFileSystem::start_of(const std::string& path) const {
  return !path.empty() && windows_names::is_separator(path[0]) ? "/" : base_;
}

std::string LinuxFileSystem::as_written(const std::string& path) const {
  return join_all(start_of(path), windows_names::components(path));
}

// Each component takes its existing spelling in the directory resolved so far. Two
// tries spare that walk in the usual cases, each giving what the walk would give:
// the name exists as written (then every component does); or all but the last
// component do and the last exists in capitals.
std::string LinuxFileSystem::resolve(const std::string& path) const {
  const auto parts = windows_names::components(path);
  std::string written = join_all(start_of(path), parts);
  if (parts.empty() || exists(written)) return written;
  const std::string& last = parts.back();
  if (last != "..") {
    std::string capitals = join(parent_of(written), ascii_upper(last));
    if (capitals != written && exists(capitals)) return capitals;
  }

  std::string resolved = start_of(path);
  bool as_written = true;  // every component so far spelled as written
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& component = parts[i];
    std::string spelling = component;
    if (component != "..") {
      const bool known_missing = as_written && i + 1 == parts.size();
      spelling = existing_spelling(resolved, component, known_missing);
    }
    as_written = as_written && spelling == component;
    resolved = join(resolved, spelling);
  }
  return resolved;
}

std::unique_ptr<File> LinuxFileSystem::open(const std::string& path, Access access, Share share,
                                            Creation creation) {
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

  // A file that opens as written without being created is what the name resolves
  // to (it exists as written); any other open resolves the name first.
  std::string real;
  int fd = -1;
  if (creation == Creation::kOpenExisting) {
    real = as_written(path);
    fd = ::open(real.c_str(), flags, 0666);
  }
  if (fd < 0) {
    real = resolve(path);
    fd = ::open(real.c_str(), flags, 0666);
  }
  if (fd < 0) fail(errno, real);
  FdGuard guard{fd};

  // Opening a directory for writing fails by itself (75); for reading it succeeds.
  if ((flags & O_ACCMODE) == O_RDONLY) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail(errno, real);
    if (S_ISDIR(st.st_mode)) throw Failure(code::kPathFileAccess);
  }

  const int kind = share == Share::kExclusive ? LOCK_EX : LOCK_SH;
  if (::flock(fd, kind | LOCK_NB) != 0) fail(errno, real);
  if (truncating && ::ftruncate(fd, 0) != 0) fail(errno, real);

  guard.fd = -1;
  return cached_when_held(std::make_unique<LinuxFile>(fd, access, creation == Creation::kAppend),
                          access, share, creation);
}

namespace {

// The copy written into a file without a name in the target's directory, then given
// the target's name: a failed copy leaves nothing, and a process killed while
// copying leaves nothing either. An existing target is replaced through a short-lived
// name beside it, since a link never replaces. False, with the source back at its
// start, where the file system makes no unnamed files or cannot name them.
bool copy_unnamed(int in, std::uint64_t size, mode_t mode, const std::string& to) {
#ifdef O_TMPFILE
  const int out = ::open(parent_of(to).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (out < 0) return false;
  FdGuard out_guard{out};
  copy_bytes(in, out, size);
  const std::string self = "/proc/self/fd/" + std::to_string(out);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) {
    const std::string temporary = join(parent_of(to), ".tqcopy-" + std::to_string(::getpid()));
    ::unlink(temporary.c_str());  // left by an earlier process of this number
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      if (::rename(temporary.c_str(), to.c_str()) == 0) return true;
      const int error = errno;
      ::unlink(temporary.c_str());
      fail(error, to);
    }
  }
  if (::lseek(in, 0, SEEK_SET) != 0) fail(errno, to);
  return false;
#else
  (void)in, (void)size, (void)mode, (void)to;
  return false;
#endif
}

}  // namespace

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

  if (copy_unnamed(in, static_cast<std::uint64_t>(st.st_size), st.st_mode & 0777, to)) return;

  // The copy is written beside the target and renamed over it, so that a failed
  // copy (disk full) leaves the old target whole.
  const std::string temporary = join(parent_of(to), ".tqcopy-" + std::to_string(::getpid()));
  const int out =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) fail(errno, to);
  FdGuard out_guard{out};
  try {
    copy_bytes(in, out, static_cast<std::uint64_t>(st.st_size));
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
    const auto parts = windows_names::components(to);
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

std::vector<LinuxFileSystem::ListedName> LinuxFileSystem::listed_names(const std::string& pattern,
                                                                       bool with_dangling) const {
  auto parts = windows_names::components(pattern);
  std::vector<ListedName> listed;
  if (parts.empty()) return listed;
  const std::string wildcard = parts.back();
  parts.pop_back();
  std::string directory_name;
  if (!pattern.empty() && windows_names::is_separator(pattern[0])) directory_name = "/";
  for (const auto& part : parts) directory_name += part + "\\";
  const std::string directory = directory_name.empty() ? base_ : resolve(directory_name);

  for (const auto& [name, type] : directory_names(directory)) {
    if (!windows_names::matches_wildcard(wildcard, name)) continue;
    ListedName found;
    DirEntry& entry = found.entry;
    entry.name = name;
    entry.hidden = name[0] == '.';
    // A directory needs no further look; a file's size, or a link's target, does.
    entry.directory = type == DT_DIR;
    if (!entry.directory) {
      struct stat own {};
      found.link = type == DT_LNK ||
                   (type == DT_UNKNOWN && ::lstat(join(directory, name).c_str(), &own) == 0 &&
                    S_ISLNK(own.st_mode));
      struct stat st {};
      if (::stat(join(directory, name).c_str(), &st) != 0) {
        // vanished, or a link to nothing
        if (!with_dangling || !found.link) continue;
        found.leads_nowhere = true;
      } else {
        entry.directory = S_ISDIR(st.st_mode);
        entry.size = entry.directory ? 0 : static_cast<std::uint64_t>(st.st_size);
      }
    }
    listed.push_back(std::move(found));
  }
  return listed;
}

std::vector<DirEntry> LinuxFileSystem::list(const std::string& pattern) {
  std::vector<DirEntry> entries;
  for (ListedName& listed : listed_names(pattern, false))
    entries.push_back(std::move(listed.entry));
  return entries;
}

std::vector<LinuxFileSystem::ListedName> LinuxFileSystem::every_name(const std::string& folder) {
  return listed_names(folder + "*", true);
}

void LinuxFileSystem::make_directory(const std::string& path) {
  const std::string real = resolve(path);
  if (::mkdir(real.c_str(), 0777) != 0) {
    if (errno == ENOENT) throw Failure(code::kPathNotFound);
    fail(errno, real);  // an existing name gives 75
  }
}

std::optional<PathAttributes> LinuxFileSystem::attributes(const std::string& path) {
  // A name that is there as written is what it resolves to, and one look at it
  // tells all unless it is a link.
  std::string real = as_written(path);
  struct stat own {};
  if (::lstat(real.c_str(), &own) != 0) {
    real = resolve(path);
    if (::lstat(real.c_str(), &own) != 0) return std::nullopt;
  }
  PathAttributes attributes;
  attributes.link = S_ISLNK(own.st_mode);
  struct stat st = own;
  // A link to nothing is still a name in its directory, as it is on Windows.
  if (attributes.link && ::stat(real.c_str(), &st) != 0) return attributes;
  attributes.directory = S_ISDIR(st.st_mode);
  const std::string name = real.substr(real.find_last_of('/') + 1);
  attributes.hidden = !name.empty() && name[0] == '.';
  attributes.size = attributes.directory ? 0 : static_cast<std::uint64_t>(st.st_size);
  return attributes;
}

bool LinuxFileSystem::writable(const std::string& path) {
  // The permissions as an open would judge them: with the effective user's rights
  // (the superuser's included), on a volume that may be mounted read-only. A name
  // there as written that may be written needs no further look.
  if (::faccessat(AT_FDCWD, as_written(path).c_str(), W_OK, AT_EACCESS) == 0) return true;
  const std::string real = resolve(path);
  struct stat st {};
  // Missing, or a directory: the operation says what it meets.
  if (::stat(real.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return true;
  return ::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) == 0;
}

std::unique_ptr<HeldLock> LinuxFileSystem::try_lock(const std::string& path) {
  const std::string real = resolve(path);
  // A holder removes the file before it lets go: a lock won on a file that is no
  // longer under its name is worth nothing, and the file now there is tried.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(real.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fail(errno, real);
    FdGuard guard{fd};
    if (!lock_first_byte(fd)) {
      if (errno == EAGAIN || errno == EACCES) return nullptr;
      fail(errno, real);
    }
    if (same_file(fd, real)) {
      guard.fd = -1;
      return std::make_unique<LinuxHeldLock>(fd, real);
    }
  }
  return nullptr;
}

LockLook LinuxFileSystem::look_at_lock(const std::string& path) {
  const std::string real = resolve(path);
  // Opened as try_lock opens it, but never made.
  const int fd = ::open(real.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT || !is_directory(parent_of(real))) fail(errno, real);
    // Whether try_lock could make it: with the effective user's rights, on a volume
    // that may be mounted read-only.
    return ::faccessat(AT_FDCWD, parent_of(real).c_str(), W_OK | X_OK, AT_EACCESS) == 0
               ? LockLook::kFree
               : LockLook::kCannotBeMade;
  }
  FdGuard guard{fd};
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) fail(errno, real);
  return lock.l_type == F_UNLCK ? LockLook::kFree : LockLook::kHeld;
}

// rename() replaces in one step; a target spelled in another case is replaced under
// its own spelling first and then given the new one, so that a stop in between
// leaves the new file under the old spelling, never two files or none.
void LinuxFileSystem::replace(const std::string& from, const std::string& to) {
  const std::string old_path = resolve(from);
  const std::string existing = resolve(to);
  const std::string written = as_written(to);
  if (::rename(old_path.c_str(), existing.c_str()) != 0) fail(errno, old_path);
  if (existing != written && ::rename(existing.c_str(), written.c_str()) != 0) {
    fail(errno, written);
  }
}

void LinuxFileSystem::sync_path(const std::string& path) {
  const std::string real = resolve(path.empty() ? std::string(".") : path);
  const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno, real);
  FdGuard guard{fd};
  if (::fsync(fd) != 0) throw Failure(code_for_errno(errno));
}

void LinuxFileSystem::pause_before_retry() {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace tq
