#pragma once
// A file system that stops the run at its n-th operation, as if the process had
// died there: the operation does not happen, and the StopHere thrown in its place
// is nothing the close knows how to handle, so it leaves the call with the files
// as they are (the unwinding closes them, as the system would).
//
// Syncs are counted and, for a plain stop, not made: a process that dies loses
// nothing, synced or not. Over a layer that models what syncs make durable
// (power_cut_file_system.h) they are passed on.

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tq::faults {

struct StopHere {};

class StopFileSystem : public FileSystem {
 public:
  enum class Syncs { kCounted, kPassedOn };
  // Stops at operation `stop_at` (from 1); 0 never stops, so that a run counts.
  StopFileSystem(FileSystem& inner, int stop_at, Syncs syncs = Syncs::kCounted)
      : inner_(inner), stop_at_(stop_at), pass_syncs_(syncs == Syncs::kPassedOn) {}

  int operations() const { return seen_; }
  bool stopped() const { return stop_at_ > 0 && seen_ >= stop_at_; }
  // What the operation stopped at was, for the test's messages.
  const std::string& last() const { return last_; }
  bool passes_syncs() const { return pass_syncs_; }

  void step(const char* what, const std::string& path);

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  void copy(const std::string& source, const std::string& target) override {
    step("copy", source);
    inner_.copy(source, target);
  }
  void rename(const std::string& from, const std::string& to) override {
    step("rename", from);
    inner_.rename(from, to);
  }
  void remove(const std::string& path) override {
    step("remove", path);
    inner_.remove(path);
  }
  std::vector<DirEntry> list(const std::string& pattern) override {
    step("list", pattern);
    return inner_.list(pattern);
  }
  void make_directory(const std::string& path) override {
    step("make directory", path);
    inner_.make_directory(path);
  }
  std::optional<PathAttributes> attributes(const std::string& path) override {
    step("attributes", path);
    return inner_.attributes(path);
  }
  bool writable(const std::string& path) override {
    step("writable", path);
    return inner_.writable(path);
  }
  std::unique_ptr<HeldLock> try_lock(const std::string& path) override {
    step("lock", path);
    return inner_.try_lock(path);
  }
  LockLook look_at_lock(const std::string& path) override {
    step("look at lock", path);
    return inner_.look_at_lock(path);
  }
  void pause_before_retry() override { inner_.pause_before_retry(); }
  void replace(const std::string& from, const std::string& to) override {
    step("replace", from);
    inner_.replace(from, to);
  }
  void sync_path(const std::string& path) override {
    step("sync folder", path);
    if (pass_syncs_) inner_.sync_path(path);
  }

 private:
  FileSystem& inner_;
  int stop_at_;
  bool pass_syncs_;
  int seen_ = 0;
  std::string last_;
};

}  // namespace tq::faults
