/*
 * Keeps, beside the real files, a record of what a power cut would leave of them. Two maps lead
 * from a real path to a shared node: one for what the name holds now, one for what it held at its
 * folder's last sync. Operations track the old state through current(), forward the call, then
 * update the first map. Syncing a file refreshes its node's contents, syncing a folder carries its
 * names into the second map, and cut() writes the second map to disk.
 */
#include "tests/faults/power_cut_file_system.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace tq::faults {

namespace {

// An empty file gives an empty vector and a missing one gives nullopt; callers rely on the
// difference, since the first gets a node and the second a null.
std::optional<std::vector<std::uint8_t>> read_real(const std::string& real_path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(real_path, error)) return std::nullopt;
  std::ifstream in(real_path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// "./DEMO/GLCOA" gives "./DEMO"; a bare name gives ".".
std::string parent_of(const std::string& real_path) {
  const auto slash = real_path.find_last_of('/');
  return slash == std::string::npos ? "." : real_path.substr(0, slash);
}

// A file whose syncs the model sees.
class CutFile : public File {
 public:
  CutFile(PowerCutFileSystem& owner, std::unique_ptr<File> inner, std::string path)
      : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {}

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    return inner_->read(offset, out);
  }
  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    inner_->write(offset, data);
  }
  std::uint64_t size() override { return inner_->size(); }
  void truncate(std::uint64_t length) override { inner_->truncate(length); }
  // The model keeps what is synced; the disk need not.
  void sync() override { owner_.synced(path_); }

 private:
  // Only a reference is kept, so the file system must outlive the files it opens.
  PowerCutFileSystem& owner_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

PowerCutFileSystem::NodePtr PowerCutFileSystem::current(const std::string& real_path) {
  if (const auto found = now_.find(real_path); found != now_.end()) return found->second;
  NodePtr node;
  // What is on disk at the first touch counts as already durable. Without a regular file the node
  // stays null, which stands for "no file".
  if (auto contents = read_real(real_path))
    node = std::make_shared<Node>(Node{std::move(*contents)});
  now_[real_path] = node;
  // Both maps point to the same node, so a later sync of the contents reaches the durable name
  // without a folder sync.
  durable_.emplace(real_path, node);
  return node;
}

void PowerCutFileSystem::synced(const std::string& path) {
  const std::string real_path = real_.resolve(path);
  const NodePtr node = current(real_path);
  if (!node) return;
  // The node is changed in place: if A is renamed to B and B synced, a cut before the folder's
  // sync puts the new bytes back under A.
  if (auto contents = read_real(real_path)) node->durable = std::move(*contents);
}

void PowerCutFileSystem::moved(const std::string& from_real, const std::string& to_real) {
  current(to_real);  // what the name held before, for a cut
  // The node moves with its durable contents, so renaming makes no unsynced data durable.
  now_[to_real] = current(from_real);
  // Null, not erased: the folder's next sync must find the name gone and pass that on.
  now_[from_real] = nullptr;
}

std::unique_ptr<File> PowerCutFileSystem::open(const std::string& path, Access access, Share share,
                                               Creation creation) {
  const std::string before = real_.resolve(path);
  const bool existed = current(before) != nullptr;
  auto file = inner().open(path, access, share, creation);
  // The durable map still holds null for a name first seen here, so a cut deletes the file; after
  // a folder sync alone it leaves the file empty.
  if (!existed) now_[real_.resolve(path)] = std::make_shared<Node>();  // made, never synced
  return std::make_unique<CutFile>(*this, std::move(file), path);
}

void PowerCutFileSystem::copy(const std::string& source, const std::string& target) {
  // Tracked before the copy overwrites it, so a cut before the folder's sync can bring the old
  // target back.
  current(real_.resolve(target));
  inner().copy(source, target);
  now_[real_.resolve(target)] = std::make_shared<Node>();  // a new file under the name
}

void PowerCutFileSystem::rename(const std::string& from, const std::string& to) {
  const std::string from_real = real_.resolve(from);
  // Must come before the rename, while the contents can still be read under the old name.
  current(from_real);
  inner().rename(from, to);
  moved(from_real, real_.resolve(to));
}

void PowerCutFileSystem::replace(const std::string& from, const std::string& to) {
  const std::string from_real = real_.resolve(from);
  const std::string old_target = real_.resolve(to);
  current(from_real);
  current(old_target);
  inner().replace(from, to);
  const std::string new_target = real_.resolve(to);
  // The target may resolve to another real path once replaced; the old one then no longer names a
  // file.
  if (new_target != old_target) now_[old_target] = nullptr;
  moved(from_real, new_target);
}

void PowerCutFileSystem::remove(const std::string& path) {
  const std::string real_path = real_.resolve(path);
  current(real_path);
  inner().remove(path);
  now_[real_path] = nullptr;
}

void PowerCutFileSystem::sync_path(const std::string& path) {
  const std::string real_path = real_.resolve(path.empty() ? std::string(".") : path);
  std::error_code error;
  if (!std::filesystem::is_directory(real_path, error)) {
    synced(path);
    return;
  }
  // Only direct children count, and the folder is matched as text, so resolve() must spell it as
  // the tracked names do. Removed names carry their null over.
  for (const auto& [name, node] : now_) {
    if (parent_of(name) == real_path) durable_[name] = node;
  }
}

void PowerCutFileSystem::cut() {
  // Names never tracked are left alone.
  for (const auto& [name, node] : durable_) {
    std::error_code error;
    if (!node) {
      std::filesystem::remove(name, error);
      continue;
    }
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(node->durable.data()),
              static_cast<std::streamsize>(node->durable.size()));
  }
}

}  // namespace tq::faults
