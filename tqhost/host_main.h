#pragma once
// What the Linux and the Windows host share around their calls: reading the
// script, opening the transcript, the warning for lines left over, and the main
// that turns every way out into the host's exit status.

#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "tqhost/command_line.h"
#include "tqhost/script/line_operator.h"
#include "tqhost/script/transcript.h"

namespace tq::host {

// A failure of the host itself (exit status 1).
class HostFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The script's text from a file, or from standard input for "-".
std::string read_script(const std::string& path);

// The transcript file of the options (none without --transcript) and its writer.
class TranscriptFile {
 public:
  explicit TranscriptFile(const Options& options);
  Transcript& transcript() { return transcript_; }

 private:
  std::ofstream file_;
  Transcript transcript_;
};

// Every call returned: lines the script still holds only earn a warning.
void warn_unused(const std::optional<LineOperator::Line>& unused);

// Parses the command line and runs; usage errors exit 2, a script that does not
// fit 3, any other failure 1.
int host_main(int argc, char** argv, const std::function<int(const Options&)>& run);

}  // namespace tq::host
