#pragma once
// Failure points of a whole close, named the way a reader thinks of them ("the
// third write to DEMO\GLCOA.") and placed through the fault layer. The fault layer
// matches a path by containment ("DEMO\GLTRAN" also matches "DEMO\GLTRAN.CTL"), so
// a point is turned into the ordinal among matching calls by looking at the calls
// of an undisturbed close of the same client, which runs the same calls up to it.

#include <ostream>
#include <string>
#include <vector>

#include "tests/faults/sample_close.h"

namespace tq::faults {

// The k-th call of `op` whose path (the source of a copy or rename) is exactly
// `path` as the close spells it, without regard to case; an empty path means any.
struct Point {
  Op op;
  std::string path;
  int k = 1;
};

const char* name_of(Op op);
std::ostream& operator<<(std::ostream& out, const Point& point);

// What an undisturbed close of a sample (demo mode when argument is empty) does and
// leaves: its calls, its requests and its files. Run once per sample and argument.
struct Undisturbed {
  std::vector<FaultFileSystem::Call> calls;
  std::vector<Request> requests;
  Snapshot before, after;
};
const Undisturbed& undisturbed(const std::string& sample, const std::string& argument);
inline const Undisturbed& undisturbed(const std::string& sample) {
  return undisturbed(sample, sample);
}

// Makes the call at `point` fail with `code`, `times` times in a row (its retries
// are further matching calls), in a close of `close.code` run with `argument`. A 70
// given this way is an access refused outright.
void fail_at(SampleClose& close, const std::string& argument, const Point& point, int code,
             int times = 1);
// Makes the call at `point` meet a file that another opener holds (70), for
// `attempts` attempts in a row.
void lock_at(SampleClose& close, const std::string& argument, const Point& point, int attempts);

}  // namespace tq::faults
