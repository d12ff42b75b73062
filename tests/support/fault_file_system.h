#pragma once
// A FileSystem that forwards every call to another one and makes chosen calls
// fail, so that tests can show what the library does when a file is locked, the
// disk fills up or an operation is refused. Files it opens check their reads and
// writes against the faults too; the wrapper must outlive them.
//
//   FaultFileSystem faults(real);
//   faults.add({.operations = {Op::kWrite}, .path = "GLCOA", .code = code::kDiskFull});
//   faults.lock_for("GLTRAN", 3);   // the next 3 attempts on the journal meet a lock
//   faults.disk_full_after(100);    // writes fail (61) once 100 more bytes are written

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "platform/forwarding_file_system.h"

namespace tq {

class FaultFileSystem : public ForwardingFileSystem {
 public:
  enum class Op {
    kOpen,
    kRead,
    kWrite,
    kSize,
    kTruncate,
    kCopy,
    kRename,
    kRemove,
    kList,
    kMakeDirectory,
    kAttributes,
    kLock,
    kWritable,
    kSync,  // a file's or a folder's
    kReplace,
  };
  static constexpr int kAlways = -1;

  // One planned failure. A call matches when its kind is among operations (all
  // kinds when empty) and one of its paths contains `path` without regard to case
  // (any path when empty). The first `skip` matching calls go through; the next
  // `times` ones (kAlways: all) fail with `code`. A failing attributes() call
  // gives "nothing there" instead of throwing, and a failing writable() call "not
  // writable" (a read-only file, whoever runs the test).
  struct Fault {
    std::vector<Op> operations = {};
    std::string path = {};
    int code = code::kPathFileAccess;
    int skip = 0;
    int times = 1;
    bool held = false;  // a 70 from a file another opener holds (waited for by the close)
  };

  struct Call {
    Op operation;
    std::string path;   // for copy and rename: the source
    std::string other;  // for copy and rename: the target
  };

  explicit FaultFileSystem(FileSystem& inner);

  void add(Fault fault);
  // The n-th matching call from now (n from 1) fails, once or `times` times.
  void fail_nth(Op operation, const std::string& path, int n, int code, int times = 1);
  // The next `attempts` opens, copies, renames and deletes touching a matching
  // path fail with 70, as if another program held the file for a while.
  void lock_for(const std::string& path, int attempts);
  // Writes (and copies) to matching paths succeed until `bytes` more bytes have
  // been written; the write that crosses the limit stores what fits and fails
  // with 61, and so does every later one.
  void disk_full_after(std::uint64_t bytes, const std::string& path = "");
  // Removes every planned failure (the call log stays).
  void clear();

  // Every call seen, in order, failed or not.
  const std::vector<Call>& calls() const { return calls_; }
  int count(Op operation) const;
  // Pauses are counted and, unless forwarding is turned on, do not sleep.
  int pauses() const { return pauses_; }
  void forward_pauses(bool forward) { forward_pauses_ = forward; }

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  void copy(const std::string& source, const std::string& target) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;
  std::vector<DirEntry> list(const std::string& pattern) override;
  void make_directory(const std::string& path) override;
  std::optional<PathAttributes> attributes(const std::string& path) override;
  bool writable(const std::string& path) override;
  std::unique_ptr<HeldLock> try_lock(const std::string& path) override;
  void pause_before_retry() override;
  void replace(const std::string& from, const std::string& to) override;
  void sync_path(const std::string& path) override;

  // Used by the files this wrapper opens.
  void check(Op operation, const std::string& path, const std::string& other = "");
  // How many of `wanted` bytes written to path still fit before the disk is full.
  std::uint64_t room_for(const std::string& path, std::uint64_t wanted);

 private:
  struct Planned {
    Fault fault;
    int seen = 0;
    int fired = 0;
  };
  struct DiskLimit {
    std::string path = {};
    std::uint64_t remaining = 0;
  };

  std::vector<Planned> planned_;
  std::optional<DiskLimit> disk_;
  std::vector<Call> calls_;
  int pauses_ = 0;
  bool forward_pauses_ = false;
};

}  // namespace tq
