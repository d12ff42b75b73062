#include "tests/faults/power_cut_file_system.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "tests/faults/stop_file_system.h"

namespace tq::faults {

namespace {

std::optional<std::vector<std::uint8_t>> read_real(const std::string& real_path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(real_path, error)) return std::nullopt;
  std::ifstream in(real_path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string parent_of(const std::string& real_path) {
  const auto slash = real_path.find_last_of('/');
  return slash == std::string::npos ? "." : real_path.substr(0, slash);
}

class CutFile : public File {
 public:
  CutFile(PowerCutFileSystem& owner, std::unique_ptr<File> inner, std::string path)
      : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {}

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    owner_.step("read", path_);
    return inner_->read(offset, out);
  }
  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    owner_.step("write", path_);
    inner_->write(offset, data);
  }
  std::uint64_t size() override {
    owner_.step("size", path_);
    return inner_->size();
  }
  void truncate(std::uint64_t length) override {
    owner_.step("truncate", path_);
    inner_->truncate(length);
  }
  void sync() override {
    owner_.step("sync", path_);  // the model keeps what it syncs; the disk need not
    owner_.synced(path_);
  }

 private:
  PowerCutFileSystem& owner_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

PowerCutFileSystem::PowerCutFileSystem(LinuxFileSystem& real, int stop_at)
    : ForwardingFileSystem(real), real_(real), stop_at_(stop_at) {}

void PowerCutFileSystem::step(const char* what, const std::string& path) {
  ++seen_;
  if (seen_ == stop_at_) {
    last_ = std::string(what) + " " + path;
    throw StopHere{};
  }
}

PowerCutFileSystem::NodePtr PowerCutFileSystem::current(const std::string& real_path) {
  if (const auto found = now_.find(real_path); found != now_.end()) return found->second;
  NodePtr node;
  if (auto contents = read_real(real_path))
    node = std::make_shared<Node>(Node{std::move(*contents)});
  now_[real_path] = node;
  durable_.emplace(real_path, node);
  return node;
}

void PowerCutFileSystem::synced(const std::string& path) {
  const std::string real_path = real_.resolve(path);
  const NodePtr node = current(real_path);
  if (!node) return;
  if (auto contents = read_real(real_path)) node->durable = std::move(*contents);
}

void PowerCutFileSystem::moved(const std::string& from_real, const std::string& to_real) {
  current(to_real);  // what the name held before, for a cut
  now_[to_real] = current(from_real);
  now_[from_real] = nullptr;
}

std::unique_ptr<File> PowerCutFileSystem::open(const std::string& path, Access access, Share share,
                                               Creation creation) {
  step("open", path);
  const std::string before = real_.resolve(path);
  const bool existed = current(before) != nullptr;
  auto file = inner().open(path, access, share, creation);
  if (!existed) now_[real_.resolve(path)] = std::make_shared<Node>();  // made, never synced
  return std::make_unique<CutFile>(*this, std::move(file), path);
}

void PowerCutFileSystem::copy(const std::string& source, const std::string& target) {
  step("copy", source);
  current(real_.resolve(target));
  inner().copy(source, target);
  now_[real_.resolve(target)] = std::make_shared<Node>();  // a new file under the name
}

void PowerCutFileSystem::rename(const std::string& from, const std::string& to) {
  step("rename", from);
  const std::string from_real = real_.resolve(from);
  current(from_real);
  inner().rename(from, to);
  moved(from_real, real_.resolve(to));
}

void PowerCutFileSystem::replace(const std::string& from, const std::string& to) {
  step("replace", from);
  const std::string from_real = real_.resolve(from);
  const std::string old_target = real_.resolve(to);
  current(from_real);
  current(old_target);
  inner().replace(from, to);
  const std::string new_target = real_.resolve(to);
  if (new_target != old_target) now_[old_target] = nullptr;
  moved(from_real, new_target);
}

void PowerCutFileSystem::remove(const std::string& path) {
  step("remove", path);
  const std::string real_path = real_.resolve(path);
  current(real_path);
  inner().remove(path);
  now_[real_path] = nullptr;
}

std::vector<DirEntry> PowerCutFileSystem::list(const std::string& pattern) {
  step("list", pattern);
  return inner().list(pattern);
}

void PowerCutFileSystem::make_directory(const std::string& path) {
  step("make directory", path);
  inner().make_directory(path);
}

std::optional<PathAttributes> PowerCutFileSystem::attributes(const std::string& path) {
  step("attributes", path);
  return inner().attributes(path);
}

bool PowerCutFileSystem::writable(const std::string& path) {
  step("writable", path);
  return inner().writable(path);
}

std::unique_ptr<HeldLock> PowerCutFileSystem::try_lock(const std::string& path) {
  step("lock", path);
  return inner().try_lock(path);
}

void PowerCutFileSystem::sync_path(const std::string& path) {
  step("sync", path);
  const std::string real_path = real_.resolve(path.empty() ? std::string(".") : path);
  std::error_code error;
  if (!std::filesystem::is_directory(real_path, error)) {
    synced(path);
    return;
  }
  for (const auto& [name, node] : now_) {
    if (parent_of(name) == real_path) durable_[name] = node;
  }
}

void PowerCutFileSystem::cut() {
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
