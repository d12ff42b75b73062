#pragma once
// A file system that plays a power cut: whatever was not yet durable is lost. A
// StopFileSystem above it, passing its syncs on, stops the run where the power
// goes. The model is the usual one of a journalling file system, taken at its most
// forgetful:
//   - a file's contents are durable as of its last sync (a file never synced since
//     it was made is empty);
//   - a name (a file made, renamed, replaced or removed) is durable once its folder
//     is synced; until then the folder holds what it held at its last sync;
//   - folders themselves are taken as durable when made.
// The layer sits on the real Linux file layer; `cut()` rewrites the files under it
// into the state the model leaves.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"
#include "platform/linux/linux_file_system.h"

namespace tq::faults {

class PowerCutFileSystem : public ForwardingFileSystem {
 public:
  explicit PowerCutFileSystem(LinuxFileSystem& real) : ForwardingFileSystem(real), real_(real) {}

  // Leaves on disk only what the model keeps.
  void cut();

  // A file's contents as they are on disk now, made its durable contents.
  void synced(const std::string& path);

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  void copy(const std::string& source, const std::string& target) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;
  void replace(const std::string& from, const std::string& to) override;
  void sync_path(const std::string& path) override;

 private:
  using Contents = std::vector<std::uint8_t>;
  struct Node {
    Contents durable;  // the contents a cut leaves
  };
  using NodePtr = std::shared_ptr<Node>;

  // The node a real path names now, tracked from its first touch.
  NodePtr current(const std::string& real_path);
  void moved(const std::string& from_real, const std::string& to_real);

  LinuxFileSystem& real_;
  // By real path: what each name holds now, and what it held at its folder's last
  // sync (no entry: as it was when first touched; null: no file).
  std::map<std::string, NodePtr> now_;
  std::map<std::string, NodePtr> durable_;
};

}  // namespace tq::faults
