/*
 * Frames a host run: host_main parses the command line, hands the options to the caller's run
 * function and turns what it returns or throws into an exit status, with messages on standard
 * error. The other functions read a script whole, open the transcript and warn about script lines
 * left over.
 */
#include "tqhost/host_main.h"

#include <fmt/format.h>

#include <iostream>
#include <iterator>
#include <sstream>

#include "tqhost/exit_status.h"
#include "tqhost/script/script_mismatch.h"
#include "tqhost/script/script_words.h"

namespace tq::host {

std::string read_script(const std::string& path) {
  if (path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  // Binary mode keeps the script's bytes as they are, line ends included.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HostFailure(fmt::format("cannot read the script {}", path));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TranscriptFile::TranscriptFile(const Options& options) : transcript_(nullptr) {
  if (!options.transcript) return;
  // Named relative to where the host started, before -C changes the directory.
  file_.open(*options.transcript, std::ios::binary | std::ios::trunc);
  if (!file_) throw HostFailure(fmt::format("cannot write the transcript {}", *options.transcript));
  // Set only once the file is open; without --transcript it keeps the null stream given above.
  transcript_ = Transcript(&file_);
}

void warn_unused(const std::optional<LineOperator::Line>& unused) {
  if (!unused) return;
  // Every call returned, so the run stands; the lines left over still say the
  // scenario went otherwise than its script expected.
  std::cerr << fmt::format("tqhost: warning: script line {} {} and any after it were not used\n",
                           unused->number, script::quoted(unused->text));
}

int host_main(int argc, char** argv, const std::function<int(const Options&)>& run) {
  try {
    std::optional<Options> options = parse_command_line(argc, argv, std::cout);
    // Help or version has been printed, so run is not called.
    if (!options) return kExitOk;
    return run(*options);
  } catch (const UsageError& error) {
    std::cerr << "tqhost: " << error.what() << '\n' << usage_line() << '\n';
    return kExitUsage;
  } catch (const ScriptMismatch& error) {
    std::cerr << "tqhost: " << error.what() << '\n';
    return kExitScriptMismatch;
  } catch (const std::exception& error) {
    std::cerr << "tqhost: " << error.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace tq::host
