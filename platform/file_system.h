#pragma once
// File services the library uses, behind one interface (one implementation per
// system, plus a fault-injecting wrapper for tests). Paths are the library's own
// Windows-style names: backslashes, trailing periods, any letter case; each
// implementation resolves them as Windows does. Every failure throws tq::Failure
// with one of the codes of platform/failure.h.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tq {

enum class Access { kRead, kWrite, kReadWrite };

// kExclusive: no other opener may hold the file while it is open (a second open,
// a delete, a rename or a copy of it fails with code 70). kShared: others may read.
enum class Share { kExclusive, kShared };

enum class Creation {
  kOpenOrCreate,      // open, creating the file empty when missing
  kCreateOrTruncate,  // create, or cut an existing file to zero length
  kOpenExisting,      // open; a missing file is code 53
  kAppend,            // open or create, positioned for writes at the end
};

class File {
 public:
  virtual ~File() = default;
  // Reads up to out.size() bytes at offset; returns how many were there. Bytes past
  // the end of the file are left as zero in out (the caller may rely on that).
  virtual std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  // Writes all bytes at offset, extending the file when needed.
  virtual void write(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
  virtual std::uint64_t size() = 0;
  virtual void truncate(std::uint64_t length) = 0;
  // Makes what has been written durable: it survives a power cut once this returns.
  virtual void sync() = 0;
};

struct DirEntry {
  std::string name;  // without path
  bool directory = false;
  bool hidden = false;
  bool system = false;
  std::uint64_t size = 0;
};

struct PathAttributes {
  bool directory = false;
  bool hidden = false;
  bool system = false;
  // The last component is a symbolic link, junction or other reparse point; the
  // other attributes are those of what it leads to.
  bool link = false;
  std::uint64_t size = 0;
};

// What a look at a lock file finds (FileSystem::look_at_lock).
enum class LockLook {
  kFree,          // no holder: missing, or left behind by a holder that is gone
  kHeld,          // another holder has the lock now
  kCannotBeMade,  // missing, and its folder would not let it be made
};

// A lock taken with FileSystem::try_lock. Letting it go removes its lock file and
// releases the lock; the system releases the lock by itself when the holder dies.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                                     Creation creation) = 0;
  // Copies source onto target, replacing an existing target.
  virtual void copy(const std::string& source, const std::string& target) = 0;
  // Renames (moves) a file; an existing target is refused (75).
  virtual void rename(const std::string& from, const std::string& to) = 0;
  virtual void remove(const std::string& path) = 0;
  // Lists the entries matching a wildcard pattern ("dir\*.*", "dir\gl*.*"); the last
  // component holds the wildcards * and ?, matched without regard to case. "." and
  // ".." are never listed. A missing directory lists nothing.
  virtual std::vector<DirEntry> list(const std::string& pattern) = 0;
  virtual void make_directory(const std::string& path) = 0;
  // The attributes of a path, or nothing when it does not exist or cannot be examined.
  // A link that leads nowhere is there (link set, neither a directory nor sized).
  virtual std::optional<PathAttributes> attributes(const std::string& path) = 0;
  // Whether the file at path may be written: false when its read-only attribute,
  // its permissions or a read-only volume forbid opening it for writing. What is
  // not a file there is left to the operation that meets it: a missing file counts
  // as writable (creating it is another matter), and so does a directory, and a
  // file that another opener holds for now. Only looks: no file is made, cut or
  // touched.
  virtual bool writable(const std::string& path) = 0;
  // Takes the lock of a lock file, creating the file when missing, for as long as
  // the result lives; nothing when another holder (another process, another
  // workstation, another call) has it. The lock does not stand in the way of any
  // other operation. A lock file whose name begins with a period is hidden.
  virtual std::unique_ptr<HeldLock> try_lock(const std::string& path) = 0;
  // Whether try_lock would find the lock free, only looking: no lock file is made
  // and no lock is kept. Where the system has no way to ask without taking the
  // lock (Windows), it is taken and let go at once; a missing file there counts
  // as free.
  virtual LockLook look_at_lock(const std::string& path) = 0;
  // Pause before trying again an operation that failed on a file held elsewhere.
  virtual void pause_before_retry() = 0;

  // Puts the file `from` in the place of `to`, replacing a file of that name in any
  // letter case; the file is then named as `to` is written. Replacing a file of the
  // same spelling is one step: a stop leaves the old file or the new one under the
  // name. A change of spelling may take two, between which `from` or the old file
  // is still there to finish from. Durable only once the folder is synced.
  virtual void replace(const std::string& from, const std::string& to) = 0;
  // Makes a file's contents, or a folder's names (files made, renamed or removed
  // in it), durable: they survive a power cut once this returns. Where the system
  // cannot flush a file it may not write, it does what it can.
  virtual void sync_path(const std::string& path) = 0;
};

}  // namespace tq
