#pragma once
// What the check of an office sees of its files, each thing looked at once: a
// folder's listing, a path's attributes, whether a file may be written, a file's
// bytes and whether another program holds it. The close's checks look at the same
// files many times over (a file is opened to be read, opened again as the close
// would hold it, its attributes asked before every open); the check changes
// nothing, so what was seen stays true while it runs, give or take another program
// at work at that moment, which the check can only catch as it finds it.
//
// Only reads are answered from what was seen: a file opened for writing, cut or
// made, and every change, goes to the files themselves (the check sits below a
// layer that changes nothing, platform/look_only_file_system.h). A client's
// things are forgotten when the next client's check begins; the office's own
// folder is kept.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "platform/linux/linux_file_system.h"

namespace tq::data {

class OfficeSnapshot : public ForwardingFileSystem {
 public:
  explicit OfficeSnapshot(const std::string& office);

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  std::vector<DirEntry> list(const std::string& pattern) override;
  std::optional<PathAttributes> attributes(const std::string& path) override;
  bool writable(const std::string& path) override;
  LockLook look_at_lock(const std::string& path) override;
  // What was seen does not change by waiting: a held file is reported at once.
  void pause_before_retry() override {}

  void forget_clients();

  struct Seen;  // one file's bytes and how it opened

 private:
  // Every name in a folder, links that lead nowhere included, and where each
  // name in capitals is found (an office folder holds thousands).
  struct Folder {
    std::vector<LinuxFileSystem::ListedName> names;
    struct Spellings {
      std::size_t first = 0;  // in names
      int count = 0;
    };
    std::unordered_map<std::string, Spellings> by_capitals;
  };
  const Folder& folder(const std::string& folder_name);
  // Whether the folder holds the path's last component, in any letter case.
  bool present(const std::string& path);

  LinuxFileSystem files_;
  std::map<std::string, Folder> folders_;  // by the folder's name in capitals
  std::map<std::string, std::optional<PathAttributes>> attributes_;
  std::map<std::string, bool> writable_;
  std::map<std::string, LockLook> missing_locks_;
  std::map<std::string, std::shared_ptr<Seen>> seen_;
};

}  // namespace tq::data
