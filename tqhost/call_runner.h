#pragma once
// The calls of one host run, in order, in one process: each entry's return goes to
// the transcript (for CLOSEMO with how the close ended), and the text that GETCLI
// and CALCIT return to the output as its raw bytes and one LF.

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/close_outcome.h"
#include "tqhost/command_line.h"
#include "tqhost/script/transcript.h"

namespace tq::host {

// How the host reaches the three entries (linked in, or loaded from the library).
struct Entries {
  std::function<CloseOutcome(const std::string& client_code)> closemo;
  std::function<std::string()> getcli;
  std::function<std::string()> calcit;
};

// A call that ended with something other than a return or a script mismatch;
// what() is one line naming the entry.
class CallFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs every call and gives the exit status the closes earn (exit_status.h).
// ScriptMismatch passes through; any other exception of an entry becomes CallFailed.
int run_calls(const std::vector<Call>& calls, const Entries& entries, Transcript& transcript,
              std::ostream& out);

}  // namespace tq::host
