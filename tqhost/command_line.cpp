/*
 * Turns the command line into the Options of one host run. CLI11 takes the options and gathers the
 * remaining words in order; calls_of then groups those words into calls, since a close needs the
 * word after it. Help and version text go to the given stream and yield no options, while a
 * command line that does not fit ends in a UsageError.
 */
#include "tqhost/command_line.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "tq_version.h"

namespace tq::host {

namespace {

// Below the options in --help.
constexpr const char* kHelpFooter = R"(
Without --script the operator is you: each request is drawn on the terminal (on
the error output when the output is no terminal) and answered with the script's
words; an empty line presses the default button shown in brackets.

Examples:
  # close DEMO, answering at the terminal
  tqhost -C office close DEMO
  # the same close played from a script, everything it saw written down
  tqhost -C office --script demo.script --transcript close.jsonl close DEMO
  # the chosen client code, and nothing else, while you see the dialog
  CODE=$(tqhost -C office getcli)
  # the demonstration close (demo mode), then Quick-Calc's total in hundredths
  tqhost -C office close "" calc

Exit status:
  0  every call returned, and every close completed (in demo mode too)
  1  the host itself failed (a file it cannot read or write, no library)
  2  the command line does not fit
  3  the script did not fit a request, or ended while one waited
  4  a close was cancelled by the operator
  5  a close was refused by one of its checks
  6  a close ended in the error trap
  Of several closes the gravest ending counts (6 over 5 over 4); the return
  object of CLOSEMO in the transcript says how each close ended.)";

// Reads the words from left to right. "close DEMO calc" gives a close of DEMO and then a calc, but
// "close calc" gives a single close whose client code is "calc", because the word after close is
// taken as it stands.
std::vector<Call> calls_of(const std::vector<std::string>& words) {
  std::vector<Call> calls;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "close") {
      if (i + 1 >= words.size()) throw UsageError("close needs a client code (\"\" for demo mode)");
      // The increment steps over the code, so the loop does not read it as a call of its own. Only
      // the presence of the word is tested, which lets an empty code through for demo mode.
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
  app.footer(kHelpFooter);
  Options options;
  std::string script;
  std::string transcript;
  std::vector<std::string> words;
  app.set_version_flag("--version", "tqhost " TQ_VERSION);
  app.add_option("-C", options.directory, "current directory during the calls")->type_name("DIR");
  auto* script_option =
      app.add_option("--script", script, "operator script; - reads it from standard input")
          ->type_name("FILE");
  auto* transcript_option =
      app.add_option("--transcript", transcript, "write every request and return as JSON Lines")
          ->type_name("FILE");
  app.add_option("calls", words, "close CODE, getcli, calc; run in order")->type_name("CALL");
  try {
    // CLI11 signals help and version by exceptions derived from ParseError, so their handlers have
    // to come before the general one, or a request for help would end as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help_out << app.help();
    return std::nullopt;
  } catch (const CLI::CallForVersion& version) {
    help_out << version.what() << "\n";
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    throw UsageError(error.what());
  }
  // Copied only when the option was given, so that an absent --script stays distinct from one with
  // a value.
  if (script_option->count() > 0) options.script = script;
  if (transcript_option->count() > 0) options.transcript = transcript;
  // The calls are checked only after help and version have returned, so "tqhost --help" works
  // without naming a call.
  options.calls = calls_of(words);
  return options;
}

}  // namespace tq::host
