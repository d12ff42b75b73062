#include "platform/win32/win32_file_system.h"

#include "platform/win32/windows_api.h"

#include "platform/held_file_cache.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/windows_names.h"

namespace tq {

Failure failure_for_system_error(unsigned long error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Failure::held_elsewhere();
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return Failure(code::kPermissionDenied);
    case ERROR_FILE_NOT_FOUND:
      return Failure(code::kFileNotFound);
    case ERROR_PATH_NOT_FOUND:
      return Failure(code::kPathNotFound);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Failure(code::kDiskFull);
    default:
      return Failure(code::kPathFileAccess);
  }
}

namespace {

[[noreturn]] void fail() {
  throw failure_for_system_error(GetLastError());
}

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

// One system call moves at most this much.
DWORD chunk(std::size_t remaining) {
  return static_cast<DWORD>(std::min<std::size_t>(remaining, 1u << 30));
}

class Win32File : public File {
 public:
  Win32File(HANDLE handle, Access access, bool append)
      : handle_(handle), access_(access), append_(append) {}
  ~Win32File() override { CloseHandle(handle_); }  // closing also ends the share refusal
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (access_ == Access::kWrite) throw Failure(code::kBadFileMode);
    std::size_t done = 0;
    while (done < out.size()) {
      OVERLAPPED position = at(offset + done);
      DWORD got = 0;
      if (!ReadFile(handle_, out.data() + done, chunk(out.size() - done), &got, &position)) {
        if (GetLastError() == ERROR_HANDLE_EOF) break;
        fail();
      }
      if (got == 0) break;  // end of file
      done += got;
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
      OVERLAPPED position = at(offset + done);
      DWORD put = 0;
      if (!WriteFile(handle_, data.data() + done, chunk(data.size() - done), &put, &position)) {
        fail();
      }
      if (put == 0) throw Failure(code::kDiskFull);
      done += put;
    }
  }

  std::uint64_t size() override {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(handle_, &length)) fail();
    return static_cast<std::uint64_t>(length.QuadPart);
  }

  void truncate(std::uint64_t length) override {
    if (access_ == Access::kRead) throw Failure(code::kBadFileMode);
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_)) fail();
  }

  // A handle that only reads has nothing of its own to flush (and the system
  // flushes only through one that may write).
  void sync() override {
    if (access_ == Access::kRead) return;
    if (!FlushFileBuffers(handle_)) fail();
  }

 private:
  HANDLE handle_;
  Access access_;
  bool append_;
};

// The system reads the last component of a name as the library does, but keeps
// trailing blanks and periods of directory components, which the library drops.
using windows_names::system_name;

DWORD creation_mode(Creation creation) {
  switch (creation) {
    case Creation::kOpenOrCreate:
    case Creation::kAppend:
      return OPEN_ALWAYS;
    case Creation::kCreateOrTruncate:
      return CREATE_ALWAYS;
    case Creation::kOpenExisting:
      return OPEN_EXISTING;
  }
  return OPEN_EXISTING;
}

// A name whose last component begins with a period is created hidden, as such a
// name is on Linux (and under Wine), so that the lock file and the close mark are
// never taken for client files.
DWORD attributes_for_new(const std::string& path) {
  const std::size_t start = windows_names::folder_part(path).size();
  return start < path.size() && path[start] == '.' ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL;
}

bool same_file(HANDLE held, const std::string& name) {
  HANDLE named =
      CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  const bool same = GetFileInformationByHandle(held, &a) && GetFileInformationByHandle(named, &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(named);
  return same;
}

// A byte-range lock on the first byte, which Wine turns into a record lock that
// native Linux processes see. The file is opened to be deleted when its last
// handle closes, so that it goes with its holder however the holder ends.
class Win32HeldLock : public HeldLock {
 public:
  explicit Win32HeldLock(HANDLE handle) : handle_(handle) {}
  ~Win32HeldLock() override {
    OVERLAPPED first = at(0);
    UnlockFileEx(handle_, 0, 1, 0, &first);
    CloseHandle(handle_);
  }
  Win32HeldLock(const Win32HeldLock&) = delete;
  Win32HeldLock& operator=(const Win32HeldLock&) = delete;

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<HeldLock> Win32FileSystem::try_lock(const std::string& path) {
  const std::string name = system_name(path);
  // A lock file goes when its holder lets go: a lock won on a file that is no
  // longer under its name is worth nothing, and the file now there is tried.
  for (int attempt = 0; attempt < 8; ++attempt) {
    HANDLE handle =
        CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    attributes_for_new(name) | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      // A file being removed by its holder refuses new openers. Refused with no file
      // there at all, it is the folder that would not let the file be made.
      if (error == ERROR_ACCESS_DENIED &&
          GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES &&
          GetLastError() == ERROR_FILE_NOT_FOUND) {
        throw failure_for_system_error(error);
      }
      if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) return nullptr;
      fail();
    }
    OVERLAPPED first = at(0);
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first)) {
      const DWORD error = GetLastError();
      CloseHandle(handle);
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return nullptr;
      throw failure_for_system_error(error);
    }
    if (same_file(handle, name)) return std::make_unique<Win32HeldLock>(handle);
    OVERLAPPED again = at(0);
    UnlockFileEx(handle, 0, 1, 0, &again);
    CloseHandle(handle);
  }
  return nullptr;
}

// Windows tells whether a byte is locked only to one who tries: the lock is taken
// and let go at once, on the file opened as try_lock opens it, but never made.
LockLook Win32FileSystem::look_at_lock(const std::string& path) {
  const std::string name = system_name(path);
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return LockLook::kFree;
    // As try_lock: a file its holder is removing refuses new openers.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) return LockLook::kHeld;
    throw failure_for_system_error(error);
  }
  OVERLAPPED first = at(0);
  LockLook look = LockLook::kFree;
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first)) {
    OVERLAPPED again = at(0);
    UnlockFileEx(handle, 0, 1, 0, &again);
  } else {
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
      CloseHandle(handle);
      throw failure_for_system_error(error);
    }
    look = LockLook::kHeld;
  }
  CloseHandle(handle);
  return look;
}

std::unique_ptr<File> Win32FileSystem::open(const std::string& path, Access access, Share share,
                                            Creation creation) {
  DWORD rights = 0;
  if (access != Access::kWrite) rights |= GENERIC_READ;
  // Cutting the file needs write access, even for an opener that only reads.
  if (access != Access::kRead || creation == Creation::kCreateOrTruncate) rights |= GENERIC_WRITE;
  const DWORD sharing = share == Share::kExclusive ? 0 : FILE_SHARE_READ;
  HANDLE handle = CreateFileA(system_name(path).c_str(), rights, sharing, nullptr,
                              creation_mode(creation), attributes_for_new(path), nullptr);
  if (handle == INVALID_HANDLE_VALUE) fail();
  return cached_when_held(
      std::make_unique<Win32File>(handle, access, creation == Creation::kAppend), access, share,
      creation);
}

// The system's own whole-file copy, replacing an existing target, with no flags:
// buffered as every other file access here (unbuffered copying pays only for files
// far larger than a client's), not restartable, attributes copied as they are.
void Win32FileSystem::copy(const std::string& source, const std::string& target) {
  if (!CopyFileExA(system_name(source).c_str(), system_name(target).c_str(), nullptr, nullptr,
                   nullptr, 0))
    fail();
}

void Win32FileSystem::rename(const std::string& from, const std::string& to) {
  if (!MoveFileA(system_name(from).c_str(), system_name(to).c_str()))
    fail();  // an existing target: 183, so 75
}

void Win32FileSystem::remove(const std::string& path) {
  if (!DeleteFileA(system_name(path).c_str())) fail();
}

std::vector<DirEntry> Win32FileSystem::list(const std::string& pattern) {
  std::vector<DirEntry> entries;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(system_name(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;  // no match, or no such directory
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    DirEntry entry;
    entry.name = name;
    entry.directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    entry.system = (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    entry.size = entry.directory
                     ? 0
                     : (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entries.push_back(std::move(entry));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // In the library's order, whatever order the file system (FAT, or a Unix one
  // under Wine) hands the entries out in.
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    return windows_names::listed_before(a.name, b.name);
  });
  return entries;
}

void Win32FileSystem::make_directory(const std::string& path) {
  if (!CreateDirectoryA(system_name(path).c_str(), nullptr))
    fail();  // an existing name: 183, so 75
}

std::optional<PathAttributes> Win32FileSystem::attributes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(system_name(path).c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  PathAttributes attributes;
  attributes.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  attributes.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
  attributes.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
  attributes.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  attributes.size = attributes.directory ? 0
                                         : (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                               data.nFileSizeLow;
  return attributes;
}

bool Win32FileSystem::writable(const std::string& path) {
  const std::string name = system_name(path);
  const DWORD found = GetFileAttributesA(name.c_str());
  // Missing, or a directory: the operation says what it meets.
  if (found == INVALID_FILE_ATTRIBUTES || (found & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
  if ((found & FILE_ATTRIBUTE_READONLY) != 0) return false;
  // Rights and write-protected media only show when the file is opened for writing;
  // opening without writing changes nothing, and sharing everything keeps the look
  // from standing in another opener's way. A file held elsewhere counts as
  // writable: the close waits for it.
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT;
  }
  CloseHandle(handle);
  return true;
}

namespace {

// Whether a move that was refused was refused because another opener holds the
// file without leave to delete it: then the file cannot be opened to be deleted.
bool held_against_deleting(const std::string& name) {
  HANDLE handle =
      CreateFileA(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// A write-through move. The system refuses to replace a file that is open
// (access denied, whatever the opener's sharing): held, when the opener keeps it
// from being deleted.
void move_through(const std::string& from, const std::string& to, DWORD flags) {
  if (MoveFileExA(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) return;
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED && (held_against_deleting(to) || held_against_deleting(from))) {
    throw Failure::held_elsewhere();
  }
  throw failure_for_system_error(error);
}

// The spelling of the file a name finds, if any.
std::optional<std::string> spelling_on_disk(const std::string& name) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return std::string(found.cFileName);
}

}  // namespace

// Write-through: the move is on the disk when the call returns. The file moved in
// is no longer hidden: a temporary name beginning with a period made it hidden, and
// the system keeps the attribute with the file.
//
// A target spelled in another letter case: some systems (Wine on a Unix file
// system) keep the old spelling when replacing, and cannot change the letter case
// of a name at all. So the old file is first moved aside under a hidden name, the
// new file then takes the name as written, and the old one goes. A stop between
// the two moves leaves the new file under its own name, from where the caller's
// replay puts it in place (and that replace removes what was set aside).
void Win32FileSystem::replace(const std::string& from, const std::string& to) {
  const std::string source = system_name(from);
  const std::string target = system_name(to);
  const DWORD attributes = GetFileAttributesA(source.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) fail();
  const auto cut = target.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? "" : target.substr(0, cut + 1);
  const std::string wanted =
      windows_names::last_component(std::string_view(target).substr(folder.size()));
  if ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0 && !wanted.empty() && wanted[0] != '.' &&
      !SetFileAttributesA(source.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_HIDDEN})) {
    fail();
  }
  const auto aside_of = [&](const std::string& name) { return folder + "." + name + ".tqold"; };
  const std::optional<std::string> existing = spelling_on_disk(target);
  if (!existing || *existing == wanted) {
    move_through(source, target, MOVEFILE_REPLACE_EXISTING);
    // What a replace stopped between its two moves set aside (no name has it).
    if (!existing) DeleteFileA(aside_of(wanted).c_str());
    return;
  }
  const std::string aside = aside_of(*existing);
  move_through(folder + *existing, aside, MOVEFILE_REPLACE_EXISTING);
  if (!MoveFileExA(source.c_str(), (folder + wanted).c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    MoveFileExA(aside.c_str(), (folder + *existing).c_str(), MOVEFILE_WRITE_THROUGH);
    throw failure_for_system_error(error);
  }
  DeleteFileA(aside.c_str());  // one left behind is a hidden file of no one's
}

// A file is flushed through a handle that may write; one that cannot be opened so
// (read-only, or not this user's to write) holds nothing this program wrote since
// it was last flushed, and is left as it is. A file another opener keeps from being
// written is held. A folder's names are flushed where the system allows it, and are
// made durable by the write-through moves and the system's own journal where it
// does not. A missing name fails as on every system.
void Win32FileSystem::sync_path(const std::string& path) {
  const std::string name = system_name(path.empty() ? std::string(".") : path);
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) fail();
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (folder || error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) return;
    throw failure_for_system_error(error);
  }
  const bool flushed = FlushFileBuffers(handle) != 0;
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!flushed && !folder) throw failure_for_system_error(error);
}

// As often as on Linux, so that a wait is counted in the same steps on both.
void Win32FileSystem::pause_before_retry() {
  Sleep(50);
}

}  // namespace tq
