/*
 * Every file opened through StopFileSystem comes back wrapped in a StopFile, which reports each
 * operation to its owner's step before touching the inner file, so one counter runs over the file
 * system and its open files. A StopFile refers to its owner, which must outlive it.
 */
#include "tests/faults/stop_file_system.h"

#include <utility>

namespace tq::faults {

namespace {

class StopFile : public File {
 public:
  StopFile(StopFileSystem& owner, std::unique_ptr<File> inner, std::string path)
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
    owner_.step("sync", path_);
    if (owner_.passes_syncs()) inner_->sync();
  }

 private:
  StopFileSystem& owner_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

void StopFileSystem::step(const char* what, const std::string& path) {
  ++seen_;
  // Equal, not at least: only one operation throws, and later ones are counted and go through. At
  // 0 nothing matches, as seen_ is already 1 or more.
  if (seen_ == stop_at_) {
    last_ = std::string(what) + " " + path;
    throw StopHere{};
  }
}

std::unique_ptr<File> StopFileSystem::open(const std::string& path, Access access, Share share,
                                           Creation creation) {
  step("open", path);
  return std::make_unique<StopFile>(*this, inner_.open(path, access, share, creation), path);
}

}  // namespace tq::faults
