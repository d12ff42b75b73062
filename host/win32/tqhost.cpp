// tqhost.exe: the host on Windows. It loads tqmclose.dll as the package's host
// does and calls its exports with real BSTRs; with a script, a second thread plays
// the operator against the library's real windows and writes the same transcript
// as the Linux host. Without a script the windows wait for a person at the screen.

#include "platform/win32/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "host/call_runner.h"
#include "host/command_line.h"
#include "host/exit_status.h"
#include "host/win32/library_entries.h"
#include "host/win32/script_lines.h"
#include "host/win32/window_player.h"
#include "platform/script/script_words.h"
#include "platform/win32/operator_probe.h"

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

  if (!options.directory.empty() && !SetCurrentDirectoryA(options.directory.c_str())) {
    throw HostFailure(fmt::format("cannot change to the directory {}: system error {}",
                                  options.directory, GetLastError()));
  }

  // The probe exists before the library is loaded, so that its operator finds it.
  probe::Reader probe;
  if (!probe.ok()) throw HostFailure("cannot create the operator probe");
  win32::Library library("tqmclose.dll");

  std::optional<ScriptLines> lines;
  std::unique_ptr<win32::WindowPlayer> player;
  if (script) {
    lines.emplace(*script);
    player = std::make_unique<win32::WindowPlayer>(*lines, transcript, probe, GetCurrentThreadId());
  }
  auto played = [&] {
    if (player) player->drain();
  };
  Entries entries{
      [&](const std::string& code) {
        library.closemo(code);
        played();
      },
      [&] {
        std::string chosen = library.getcli();
        played();
        return chosen;
      },
      [&] {
        std::string total = library.calcit(0);  // owner window: none
        played();
        return total;
      },
  };
  run_calls(options.calls, entries, transcript, std::cout);
  player.reset();

  if (lines) {
    if (auto unused = lines->next_unused()) {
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
  // The returned texts go out as their bytes and one LF, no CR added.
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    std::optional<Options> options = parse_command_line(argc, argv, std::cout);
    if (!options) return kExitOk;
    return run(*options);
  } catch (const UsageError& error) {
    std::cerr << "tqhost: " << error.what() << '\n' << usage_line() << '\n';
    return kExitUsage;
  } catch (const std::exception& error) {
    std::cerr << "tqhost: " << error.what() << '\n';
    return kExitFailure;
  }
}
