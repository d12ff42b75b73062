/*
 * Injects planned failures into file calls on their way to an inner file system. Each operation
 * passes through check, which logs the call, advances the counters of the matching faults and
 * throws if one is due; after that the inner call is made, except for syncs. Opened files come
 * back wrapped in a FaultFile that reports to the same owner, so faults, the disk limit and the
 * call log are shared between the file system and its open files.
 */
#include "tests/support/fault_file_system.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"

namespace tq {

namespace {

using Op = FaultFileSystem::Op;

// An empty part is found in any path. Both sides are converted to upper case, so "glcoa" in a
// fault meets "ABC\GLCOA".
bool contains(const std::string& path, const std::string& part) {
  return ascii_upper(path).find(ascii_upper(part)) != std::string::npos;
}

bool matches(const FaultFileSystem::Fault& fault, Op operation, const std::string& path,
             const std::string& other) {
  const auto& ops = fault.operations;
  if (!ops.empty() && std::find(ops.begin(), ops.end(), operation) == ops.end()) return false;
  // For calls with two paths either one may match, so a fault on the target of a copy works like
  // one on its source.
  return fault.path.empty() || contains(path, fault.path) ||
         (!other.empty() && contains(other, fault.path));
}

// A file of the inner file system whose calls pass the wrapper's faults first.
class FaultFile : public File {
 public:
  FaultFile(FaultFileSystem& owner, std::unique_ptr<File> inner, std::string path)
      : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {}

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    owner_.check(Op::kRead, path_);
    return inner_->read(offset, out);
  }

  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    owner_.check(Op::kWrite, path_);
    // room_for also takes the bytes it grants off the limit, so it must be called once per write.
    // With 100 bytes left, a first write of 60 passes, a second of 60 stores 40 and throws, and a
    // third stores nothing and throws.
    const std::uint64_t fits = owner_.room_for(path_, data.size());
    if (fits < data.size()) {
      if (fits > 0) inner_->write(offset, data.first(static_cast<std::size_t>(fits)));
      throw Failure(code::kDiskFull);
    }
    inner_->write(offset, data);
  }

  std::uint64_t size() override {
    owner_.check(Op::kSize, path_);
    return inner_->size();
  }

  void truncate(std::uint64_t length) override {
    owner_.check(Op::kTruncate, path_);
    inner_->truncate(length);
  }

  // Recorded, not made: the files of a test need not outlast a power cut, and
  // syncing them would only slow the tests.
  void sync() override { owner_.check(Op::kSync, path_); }

 private:
  FaultFileSystem& owner_;
  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

FaultFileSystem::FaultFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

void FaultFileSystem::add(Fault fault) {
  planned_.push_back({std::move(fault)});
}

void FaultFileSystem::fail_nth(Op operation, const std::string& path, int n, int code, int times) {
  // n counts from 1 and skip from 0: n = 3 lets two matching calls through and fails the third.
  add({.operations = {operation}, .path = path, .code = code, .skip = n - 1, .times = times});
}

void FaultFileSystem::lock_for(const std::string& path, int attempts) {
  // Reads and writes are left out, so a file that is already open goes on working while new
  // attempts on its path fail.
  add({.operations = {Op::kOpen, Op::kCopy, Op::kRename, Op::kRemove},
       .path = path,
       .code = code::kPermissionDenied,
       .skip = 0,
       .times = attempts,
       .held = true});
}

void FaultFileSystem::disk_full_after(std::uint64_t bytes, const std::string& path) {
  // There is one limit at a time; a second call replaces the first along with the bytes it had
  // left.
  disk_ = DiskLimit{path, bytes};
}

void FaultFileSystem::clear() {
  planned_.clear();
  disk_.reset();
}

int FaultFileSystem::count(Op operation) const {
  return static_cast<int>(std::count_if(
      calls_.begin(), calls_.end(), [&](const Call& call) { return call.operation == operation; }));
}

void FaultFileSystem::check(Op operation, const std::string& path, const std::string& other) {
  // Logged before any fault is judged, so calls that fail appear in the log and in count().
  calls_.push_back({operation, path, other});
  // Every matching fault counts the call, even when an earlier one fails it.
  const Planned* failing = nullptr;
  for (auto& planned : planned_) {
    if (!matches(planned.fault, operation, path, other)) continue;
    ++planned.seen;
    // With skip = 1 and times = 2, matching calls 2 and 3 fail and the fourth passes. Under
    // kAlways the number of failures so far is not looked at.
    const bool due = planned.seen > planned.fault.skip &&
                     (planned.fault.times == kAlways || planned.fired < planned.fault.times);
    // When two faults are due at once, the one added first fails the call. The other keeps its
    // unused failures for later calls, because fired advances just for the fault that acts.
    if (due && failing == nullptr) {
      ++planned.fired;
      failing = &planned;
    }
  }
  // Thrown after the loop, so that the faults behind the failing one have counted the call too.
  if (failing != nullptr) {
    // A held fault takes its failure from held_elsewhere(), and its own code field is not used.
    if (failing->fault.held) throw Failure::held_elsewhere();
    throw Failure(failing->fault.code);
  }
}

std::uint64_t FaultFileSystem::room_for(const std::string& path, std::uint64_t wanted) {
  if (!disk_ || (!disk_->path.empty() && !contains(path, disk_->path))) return wanted;
  const std::uint64_t fits = std::min(wanted, disk_->remaining);
  // The room is spent when it is granted, before the bytes are written.
  disk_->remaining -= fits;
  return fits;
}

std::unique_ptr<File> FaultFileSystem::open(const std::string& path, Access access, Share share,
                                            Creation creation) {
  check(Op::kOpen, path);
  // The file keeps the path as the caller spelled it, and later faults are matched against that
  // spelling.
  return std::make_unique<FaultFile>(*this, inner().open(path, access, share, creation), path);
}

void FaultFileSystem::copy(const std::string& source, const std::string& target) {
  check(Op::kCopy, source, target);
  if (disk_) {
    // Asked of the inner file system directly, so this lookup neither appears in the log nor uses
    // up a fault. A source that is not there counts as 0 bytes and leaves the error to the inner
    // copy.
    const auto source_attributes = inner().attributes(source);
    const std::uint64_t size = source_attributes ? source_attributes->size : 0;
    // A copy that does not fit fails whole and leaves the target as it was.
    if (room_for(target, size) < size) throw Failure(code::kDiskFull);
  }
  inner().copy(source, target);
}

void FaultFileSystem::rename(const std::string& from, const std::string& to) {
  check(Op::kRename, from, to);
  inner().rename(from, to);
}

void FaultFileSystem::remove(const std::string& path) {
  check(Op::kRemove, path);
  inner().remove(path);
}

std::vector<DirEntry> FaultFileSystem::list(const std::string& pattern) {
  check(Op::kList, pattern);
  return inner().list(pattern);
}

void FaultFileSystem::make_directory(const std::string& path) {
  check(Op::kMakeDirectory, path);
  inner().make_directory(path);
}

std::optional<PathAttributes> FaultFileSystem::attributes(const std::string& path) {
  // A planned failure is turned into a return value here, while anything the inner file system
  // throws still reaches the caller.
  try {
    check(Op::kAttributes, path);
  } catch (const Failure&) {
    return std::nullopt;
  }
  return inner().attributes(path);
}

bool FaultFileSystem::writable(const std::string& path) {
  try {
    check(Op::kWritable, path);
  } catch (const Failure&) {
    return false;
  }
  return inner().writable(path);
}

std::unique_ptr<HeldLock> FaultFileSystem::try_lock(const std::string& path) {
  check(Op::kLock, path);
  return inner().try_lock(path);
}

void FaultFileSystem::replace(const std::string& from, const std::string& to) {
  check(Op::kReplace, from, to);
  inner().replace(from, to);
}

void FaultFileSystem::sync_path(const std::string& path) {
  check(Op::kSync, path);  // recorded, not made, as a file's sync
}

void FaultFileSystem::pause_before_retry() {
  ++pauses_;
  if (forward_pauses_) inner().pause_before_retry();
}

}  // namespace tq
