#pragma once
// A FileSystem that passes every call to another one. Wrappers (the fault layer of
// the tests, a counting layer of the benchmarks) derive from it and override only
// the calls they change; a call added to FileSystem is forwarded here once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tq {

class ForwardingFileSystem : public FileSystem {
 public:
  // inner must outlive the wrapper.
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(&inner) {}

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override {
    return inner_->open(path, access, share, creation);
  }
  void copy(const std::string& source, const std::string& target) override {
    inner_->copy(source, target);
  }
  void rename(const std::string& from, const std::string& to) override { inner_->rename(from, to); }
  void remove(const std::string& path) override { inner_->remove(path); }
  std::vector<DirEntry> list(const std::string& pattern) override { return inner_->list(pattern); }
  void make_directory(const std::string& path) override { inner_->make_directory(path); }
  std::optional<PathAttributes> attributes(const std::string& path) override {
    return inner_->attributes(path);
  }
  bool writable(const std::string& path) override { return inner_->writable(path); }
  std::unique_ptr<HeldLock> try_lock(const std::string& path) override {
    return inner_->try_lock(path);
  }
  LockLook look_at_lock(const std::string& path) override { return inner_->look_at_lock(path); }
  void pause_before_retry() override { inner_->pause_before_retry(); }
  void replace(const std::string& from, const std::string& to) override {
    inner_->replace(from, to);
  }
  void sync_path(const std::string& path) override { inner_->sync_path(path); }

 protected:
  FileSystem& inner() const { return *inner_; }

 private:
  FileSystem* inner_;
};

}  // namespace tq
