// tqhost: runs the library's entries as the package's host does, with the
// operator played from a script or at the terminal, for tests, benchmarks and the
// demonstration.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "entry/entries.h"
#include "host/call_runner.h"
#include "host/command_line.h"
#include "host/exit_status.h"
#include "platform/linux/linux_file_system.h"
#include "platform/script/console_operator.h"
#include "platform/script/script_words.h"
#include "platform/script/scripted_operator.h"

namespace tq::host {
namespace {

class HostFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string read_script(const std::string& path) {
  if (path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HostFailure(fmt::format("cannot read the script {}", path));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int run(const Options& options) {
  // The script and the transcript are named relative to where the host started.
  std::optional<std::string> script;
  if (options.script) script = read_script(*options.script);
  std::ofstream transcript_file;
  if (options.transcript) {
    transcript_file.open(*options.transcript, std::ios::binary | std::ios::trunc);
    if (!transcript_file) {
      throw HostFailure(fmt::format("cannot write the transcript {}", *options.transcript));
    }
  }
  Transcript transcript(options.transcript ? &transcript_file : nullptr);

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
    console = std::make_unique<ConsoleOperator>(std::cin, std::cout, transcript);
    ui = console.get();
  }
  Platform platform{files, *ui};
  Entries entries{
      [&](const std::string& code) { closemo(platform, code); }, [&] { return getcli(platform); },
      [&] { return calcit(platform, 0); },  // owner window: none
  };
  run_calls(options.calls, entries, transcript, std::cout);

  if (scripted) {
    if (auto unused = scripted->next_unused()) {
      // Every call returned, so the run stands; the lines left over still say the
      // scenario went otherwise than its script expected.
      std::cerr << fmt::format(
          "tqhost: warning: script line {} {} and any after it were not used\n", unused->number,
          script::quoted(unused->text));
    }
  }
  return kExitOk;
}

}  // namespace
}  // namespace tq::host

int main(int argc, char** argv) {
  using namespace tq::host;
  try {
    std::optional<Options> options = parse_command_line(argc, argv, std::cout);
    if (!options) return kExitOk;
    return run(*options);
  } catch (const UsageError& error) {
    std::cerr << "tqhost: " << error.what() << '\n' << usage_line() << '\n';
    return kExitUsage;
  } catch (const tq::ScriptMismatch& error) {
    std::cerr << "tqhost: " << error.what() << '\n';
    return kExitScriptMismatch;
  } catch (const std::exception& error) {
    std::cerr << "tqhost: " << error.what() << '\n';
    return kExitFailure;
  }
}
