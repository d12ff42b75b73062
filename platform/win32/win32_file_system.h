#pragma once
// The file services on Windows: the library's names go to the system with their
// directory components read as platform/windows_names.h says; the system resolves
// the rest (backslashes, trailing periods, letter case) itself. "Shared with
// no other opener" is share mode 0, so a second opener, in this process or any
// other, is refused by the system with a sharing violation (70), and a held file
// cannot be deleted, renamed, copied or replaced (70). Listings are sorted in the
// library's order, so they come out the same on every file system.

#include <string>

#include "platform/failure.h"
#include "platform/file_system.h"

namespace tq {

class Win32FileSystem : public FileSystem {
 public:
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
  LockLook look_at_lock(const std::string& path) override;
  void pause_before_retry() override;
  void replace(const std::string& from, const std::string& to) override;
  void sync_path(const std::string& path) override;
};

// The library's failure for a system error number (GetLastError): a sharing or
// lock violation is 70 held elsewhere (worth waiting for), a refused access 70, a
// missing file 53, a missing directory 76, a full disk 61, anything else 75.
Failure failure_for_system_error(unsigned long error);

}  // namespace tq
