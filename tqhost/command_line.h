#pragma once
// The host's command line:
//   tqhost [-C DIR] [--script FILE|-] [--transcript FILE] CALL...
//   CALL: close CODE | getcli | calc

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tq::host {

struct Call {
  enum class Entry { kClose, kGetcli, kCalc };
  Entry entry = Entry::kClose;
  std::string code;  // close only; may be empty (demo mode)
};

struct Options {
  std::string directory;                  // -C; empty: stay where started
  std::optional<std::string> script;      // --script; "-" reads standard input
  std::optional<std::string> transcript;  // --transcript
  std::vector<Call> calls;                // in order, at least one
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The options of the command line, or none when help was asked for (it has been
// written to help_out). A command line that does not fit throws UsageError.
std::optional<Options> parse_command_line(int argc, const char* const argv[],
                                          std::ostream& help_out);

// One line that says how the host is called, for a usage error.
const char* usage_line();

}  // namespace tq::host
