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

#include "context/close_outcome.h"
#include "platform/win32/operator_probe.h"
#include "tqhost/call_runner.h"
#include "tqhost/command_line.h"
#include "tqhost/exit_status.h"
#include "tqhost/host_main.h"
#include "tqhost/script/script_words.h"
#include "tqhost/win32/library_entries.h"
#include "tqhost/win32/script_lines.h"
#include "tqhost/win32/window_player.h"

namespace tq::host {
namespace {

// How the close that just returned ended, as the library published it.
CloseOutcome close_outcome(const probe::Reader& probe, std::int32_t closes_before) {
  const probe::Snapshot after = probe.snapshot();
  if (after.closes_ended == closes_before) {
    throw HostFailure("CLOSEMO returned without saying how the close ended");
  }
  std::optional<CloseOutcome> outcome = outcome_from_words(after.close_outcome);
  if (!outcome) {
    throw HostFailure(fmt::format("CLOSEMO ended in a way this host does not know: {}",
                                  script::quoted(after.close_outcome)));
  }
  return *outcome;
}

int run(const Options& options) {
  // The script and the transcript are named relative to where the host started.
  std::optional<std::string> script;
  if (options.script) script = read_script(*options.script);
  TranscriptFile transcript_file(options);
  Transcript& transcript = transcript_file.transcript();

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
        const std::int32_t closes_before = probe.snapshot().closes_ended;
        library.closemo(code);
        played();
        return close_outcome(probe, closes_before);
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
  const int status = run_calls(options.calls, entries, transcript, std::cout);
  player.reset();

  if (lines) warn_unused(lines->next_unused());
  return status;
}

}  // namespace
}  // namespace tq::host

int main(int argc, char** argv) {
  // The returned texts go out as their bytes and one LF, no CR added.
  _setmode(_fileno(stdout), _O_BINARY);
  return tq::host::host_main(argc, argv, tq::host::run);
}
