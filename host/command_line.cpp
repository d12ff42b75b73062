/*
 * Turns the words of a command line into Options, or into a UsageError that carries the reason.
 * CLI11 separates the options from the positional words, and calls_of then reads those words as a
 * small grammar in which close takes an argument and the others take none. A request for help ends
 * the parse early with an empty result.
 */
#include "host/command_line.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace tq::host {

namespace {

// The order of the words is the order of the calls. Example: close AB1 getcli gives kClose with
// code AB1, then kGetcli with an empty code.
std::vector<Call> calls_of(const std::vector<std::string>& words) {
  std::vector<Call> calls;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "close") {
      if (i + 1 >= words.size()) throw UsageError("close needs a client code (\"\" for demo mode)");
      // The increment consumes the code, so the word after close is taken as its code even when it
      // reads calc.
      calls.push_back({Call::Entry::kClose, words[++i]});
    } else if (word == "getcli") {
      calls.push_back({Call::Entry::kGetcli, {}});
    } else if (word == "calc") {
      calls.push_back({Call::Entry::kCalc, {}});
    } else {
      throw UsageError(fmt::format("unknown call \"{}\" (calls: close CODE, getcli, calc)", word));
    }
  }
  if (calls.empty()) throw UsageError("no call given (calls: close CODE, getcli, calc)");
  return calls;
}

}  // namespace

const char* usage_line() {
  return "usage: tqhost [-C DIR] [--script FILE|-] [--transcript FILE] CALL... "
         "(CALL: close CODE | getcli | calc)";
}

std::optional<Options> parse_command_line(int argc, const char* const argv[],
                                          std::ostream& help_out) {
  CLI::App app("Runs the library's entries with a scripted or console operator.", "tqhost");
  Options options;
  std::string script;
  std::string transcript;
  std::vector<std::string> words;
  app.add_option("-C", options.directory, "current directory during the calls")->type_name("DIR");
  auto* script_option =
      app.add_option("--script", script, "operator script; - reads it from standard input")
          ->type_name("FILE");
  auto* transcript_option =
      app.add_option("--transcript", transcript, "write every request and return as JSON Lines")
          ->type_name("FILE");
  app.add_option("calls", words, "close CODE, getcli, calc; run in order in one process")
      ->type_name("CALL");
  // CallForHelp derives from ParseError in CLI11, so its handler must come first or help would end
  // as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help_out << app.help();
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    throw UsageError(error.what());
  }
  // count() tells an option that was given from one left out, which the bound string alone cannot
  // show.
  if (script_option->count() > 0) options.script = script;
  if (transcript_option->count() > 0) options.transcript = transcript;
  options.calls = calls_of(words);
  return options;
}

}  // namespace tq::host
