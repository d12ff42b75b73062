#pragma once
// The file services on Linux, resolving the library's Windows-style names as
// Windows does (platform/windows_names.h): each component is matched without
// regard to case against what exists (an exact match first, else the first in
// listing order); a new file takes the spelling as written. "Shared with no other
// opener" is an exclusive lock held while the file is open (a second opener fails
// with 70), and a held file cannot be deleted, renamed or copied (70). A lock
// file's lock is a record lock on its first byte, which processes of the Windows
// layer under Wine see as well. Hidden files are those whose names begin with a
// period.

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tq {

class LinuxFileSystem : public FileSystem {
 public:
  // Relative names resolve against base_directory (the host's current directory).
  explicit LinuxFileSystem(std::string base_directory = ".");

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

  // The Linux path a library name resolves to (for the host and for tests).
  std::string resolve(const std::string& path) const;

  // A name in a folder as the listing finds it, with what the listing leaves out:
  // whether the name is a symbolic link (the entry then tells what it leads to),
  // and a link that leads nowhere, which the listing passes over.
  struct ListedName {
    DirEntry entry;
    bool link = false;
    bool leads_nowhere = false;  // then neither a directory nor sized
  };
  // Every name in the folder (a library name ending in a separator, or empty for
  // the base directory), in listing order; nothing when it is missing.
  std::vector<ListedName> every_name(const std::string& folder);

 private:
  std::vector<ListedName> listed_names(const std::string& pattern, bool with_dangling) const;
  // Where a library name starts: the root for a name beginning with a separator,
  // else the base directory.
  std::string start_of(const std::string& path) const;
  // The Linux path of a library name taken as written, without looking at the disk.
  std::string as_written(const std::string& path) const;

  std::string base_;
};

}  // namespace tq
