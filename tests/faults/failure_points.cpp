/*
 * Places a fault at a named step of a close by first learning where that step falls. An
 * undisturbed close of the same sample and argument is run once and kept, its calls are searched
 * for the point, and the position found becomes the number of matching calls the fault layer lets
 * through. The fault must be added before the close under test runs.
 */
#include "tests/faults/failure_points.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "platform/ascii.h"

namespace tq::faults {

namespace {

bool contains(const std::string& path, const std::string& part) {
  return ascii_upper(path).find(ascii_upper(part)) != std::string::npos;
}

// The fault layer's own matching rule for a fault on `path`.
bool fault_matches(const FaultFileSystem::Call& call, const Point& point) {
  if (call.operation != point.op) return false;
  return point.path.empty() || contains(call.path, point.path) ||
         (!call.other.empty() && contains(call.other, point.path));
}

bool exactly_at(const FaultFileSystem::Call& call, const Point& point) {
  return call.operation == point.op &&
         (point.path.empty() || ascii_upper(call.path) == ascii_upper(point.path));
}

// Counts by the fault layer's loose rule until the k-th exact call is met. If the reads are
// DEMO\GLTRAN.CTL and then DEMO\GLTRAN, the first exact read of DEMO\GLTRAN is the second match,
// so the result is 2. An exact call also matches loosely, so the result is at least 1.
int matching_ordinal(const std::vector<FaultFileSystem::Call>& calls, const Point& point) {
  int matching = 0, exact = 0;
  for (const auto& call : calls) {
    if (fault_matches(call, point)) ++matching;
    if (exactly_at(call, point) && ++exact == point.k) return matching;
  }
  // A point the sample does not reach throws, since its fault would never strike and the test
  // would check an ordinary close.
  throw std::logic_error("an undisturbed close never reaches the failure point");
}

}  // namespace

const char* name_of(Op op) {
  switch (op) {
    case Op::kOpen:
      return "open";
    case Op::kRead:
      return "read";
    case Op::kWrite:
      return "write";
    case Op::kSize:
      return "size";
    case Op::kTruncate:
      return "truncate";
    case Op::kCopy:
      return "copy";
    case Op::kRename:
      return "rename";
    case Op::kRemove:
      return "remove";
    case Op::kList:
      return "list";
    case Op::kMakeDirectory:
      return "make directory";
    case Op::kAttributes:
      return "attributes";
    case Op::kLock:
      return "lock";
    case Op::kWritable:
      return "writable";
    case Op::kSync:
      return "sync";
    case Op::kReplace:
      return "replace";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, const Point& point) {
  return out << name_of(point.op) << " #" << point.k << " of "
             << (point.path.empty() ? std::string("any file") : point.path);
}

const Undisturbed& undisturbed(const std::string& sample, const std::string& argument) {
  // References handed out stay valid as runs are added, because a std::map does not move its
  // elements.
  static std::map<std::pair<std::string, std::string>, Undisturbed> runs;
  const auto key = std::make_pair(sample, argument);
  if (const auto found = runs.find(key); found != runs.end()) return found->second;
  SampleClose close(sample);
  close.run(argument, 4);
  // A run that left its script is not stored, as ordinals and expected files taken from it would
  // mislead the tests that use them.
  if (!close.mismatch.empty() || !close.script_finished) {
    throw std::logic_error("the undisturbed close of " + sample + " did not run as scripted");
  }
  Undisturbed result{close.faults.calls(), close.requests, close.before, close.snapshot()};
  return runs.emplace(key, std::move(result)).first->second;
}

namespace {

void plan(SampleClose& close, const std::string& argument, const Point& point, int code, int times,
          bool held) {
  // The same path serves for counting and for the fault, so both see the same matches; n = 2 gives
  // a skip of 1.
  const int n = matching_ordinal(undisturbed(close.code, argument).calls, point);
  close.faults.add({.operations = {point.op},
                    .path = point.path,
                    .code = code,
                    .skip = n - 1,
                    .times = times,
                    .held = held});
}

}  // namespace

void fail_at(SampleClose& close, const std::string& argument, const Point& point, int code,
             int times) {
  plan(close, argument, point, code, times, /*held=*/false);
}

void lock_at(SampleClose& close, const std::string& argument, const Point& point, int attempts) {
  plan(close, argument, point, code::kPermissionDenied, attempts, /*held=*/true);
}

}  // namespace tq::faults
