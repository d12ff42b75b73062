// tqhost: runs the library's entries as the package's host does, with the
// operator played from a script or at the terminal, for tests, benchmarks and the
// demonstration.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "entry/entries.h"
#include "platform/linux/linux_file_system.h"
#include "tqhost/call_runner.h"
#include "tqhost/command_line.h"
#include "tqhost/exit_status.h"
#include "tqhost/host_main.h"
#include "tqhost/script/console_operator.h"
#include "tqhost/script/scripted_operator.h"

namespace tq::host {
namespace {

int run(const Options& options) {
  // The script and the transcript are named relative to where the host started.
  std::optional<std::string> script;
  if (options.script) script = read_script(*options.script);
  TranscriptFile transcript_file(options);
  Transcript& transcript = transcript_file.transcript();

  if (!options.directory.empty()) {
    std::error_code error;
    std::filesystem::current_path(options.directory, error);
    if (error) {
      throw HostFailure(
          fmt::format("cannot change to the directory {}: {}", options.directory, error.message()));
    }
  }
  LinuxFileSystem files(std::filesystem::current_path().string());

  std::unique_ptr<ScriptedOperator> scripted;
  std::unique_ptr<ConsoleOperator> console;
  Operator* ui = nullptr;
  if (script) {
    scripted = std::make_unique<ScriptedOperator>(*script, transcript);
    ui = scripted.get();
  } else {
    // Answers piped in are shown after each prompt, as typed at a terminal. The
    // screens go to the terminal; when the output is none (its results are being
    // captured), to the error output, so that the output holds the results alone.
    const bool piped = ::isatty(STDIN_FILENO) == 0;
    std::ostream& screens = ::isatty(STDOUT_FILENO) != 0 ? std::cout : std::cerr;
    console = std::make_unique<ConsoleOperator>(std::cin, screens, transcript, piped);
    ui = console.get();
  }
  Platform platform{files, *ui};
  Entries entries{
      [&](const std::string& code) { return closemo(platform, code); },
      [&] { return getcli(platform); }, [&] { return calcit(platform, 0); },  // owner window: none
  };
  const int status = run_calls(options.calls, entries, transcript, std::cout);

  if (scripted) warn_unused(scripted->next_unused());
  return status;
}

}  // namespace
}  // namespace tq::host

int main(int argc, char** argv) {
  return tq::host::host_main(argc, argv, tq::host::run);
}
