#pragma once
// A second opener of a file, as another program would be: the file is opened
// exclusively before the close starts, and let go once the close has paused a
// given number of times before trying again, so that no wait lasts forever.

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace tq::faults {

// The close's file system: every call goes to `inner`, while the file at `path`
// is held by an exclusive open of its own until the close has paused
// `release_after` times.
class HeldFile : public FileSystem {
 public:
  HeldFile(FileSystem& inner, const std::string& path, int release_after)
      : inner_(inner),
        held_(inner.open(path, Access::kReadWrite, Share::kExclusive, Creation::kOpenExisting)),
        release_after_(release_after) {}

  int pauses() const { return pauses_; }

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override {
    return inner_.open(path, access, share, creation);
  }
  void copy(const std::string& source, const std::string& target) override {
    inner_.copy(source, target);
  }
  void rename(const std::string& from, const std::string& to) override { inner_.rename(from, to); }
  void remove(const std::string& path) override { inner_.remove(path); }
  std::vector<DirEntry> list(const std::string& pattern) override { return inner_.list(pattern); }
  void make_directory(const std::string& path) override { inner_.make_directory(path); }
  std::optional<PathAttributes> attributes(const std::string& path) override {
    return inner_.attributes(path);
  }
  void pause_before_retry() override {
    if (++pauses_ == release_after_) held_.reset();
  }

 private:
  FileSystem& inner_;
  std::unique_ptr<File> held_;
  int release_after_;
  int pauses_ = 0;
};

}  // namespace tq::faults
