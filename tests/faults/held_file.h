#pragma once
// A second opener of a file, as another program would be: the file is opened
// exclusively before the close starts, and let go once the close has paused a
// given number of times before trying again, so that no wait lasts forever.

#include <memory>
#include <string>

#include "platform/forwarding_file_system.h"

namespace tq::faults {

// The close's file system: every call goes to `inner`, while the file at `path`
// is held by an exclusive open of its own until the close has paused
// `release_after` times.
class HeldFile : public ForwardingFileSystem {
 public:
  HeldFile(FileSystem& inner, const std::string& path, int release_after)
      : ForwardingFileSystem(inner),
        held_(inner.open(path, Access::kReadWrite, Share::kExclusive, Creation::kOpenExisting)),
        release_after_(release_after) {}

  int pauses() const { return pauses_; }

  void pause_before_retry() override {
    if (++pauses_ == release_after_) held_.reset();
  }

 private:
  std::unique_ptr<File> held_;
  int release_after_;
  int pauses_ = 0;
};

}  // namespace tq::faults
