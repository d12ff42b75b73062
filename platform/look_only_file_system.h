#pragma once
// A file system that changes nothing: whatever would make, change, move or remove
// a file or a folder fails as it would on a read-only file (code 70), and a
// missing file is not made (53); every look (attributes, listings, whether a file
// may be written, whether a lock is held) passes as it is. A lock is taken as a
// look at it finds it, and nothing is made or held: a free one gives a lock that
// holds nothing, a held one none, one that could not be made fails as making it
// would (70). A file opened for writing is opened for reading only, after the check that
// writing it would be allowed, so that what a writer would meet (a read-only file,
// a file held elsewhere) is met the same way; writing to it then fails (54).

#include <memory>
#include <string>

#include "platform/forwarding_file_system.h"

namespace tq {

class LookOnlyFileSystem : public ForwardingFileSystem {
 public:
  explicit LookOnlyFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  void copy(const std::string& source, const std::string& target) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;
  void make_directory(const std::string& path) override;
  std::unique_ptr<HeldLock> try_lock(const std::string& path) override;
  void replace(const std::string& from, const std::string& to) override;
  void sync_path(const std::string& path) override;
};

}  // namespace tq
