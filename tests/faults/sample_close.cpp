/*
 * Builds a client in a temporary directory, runs the close on it in this process and keeps what a
 * test needs to judge the result. Each run feeds a script to the operator, collects the transcript
 * in memory and parses it back into requests. Snapshots of the directory, taken before and after,
 * are compared by differences().
 */
#include "tests/faults/sample_close.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "entry/entries.h"
#include "platform/ascii.h"
#include "tqdata/client_builder.h"
#include "tqdata/client_source.h"
#include "tqhost/script/scripted_operator.h"
#include "tqhost/script/transcript.h"

namespace tq::faults {

namespace fs = std::filesystem;

namespace {

// Throws when the file cannot be opened, so a missing file is never taken for an empty one.
Bytes read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Expects one JSON object on each line; operations other than messages and inputs are skipped.
std::vector<Request> requests_of(const std::string& transcript) {
  std::vector<Request> requests;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    const auto object = nlohmann::ordered_json::parse(line);
    const std::string op = object.at("op").get<std::string>();
    if (op == "message") {
      requests.push_back({op, Transcript::bytes(object.at("title")),
                          Transcript::bytes(object.at("text")),
                          object.at("buttons").get<std::string>()});
    } else if (op == "input") {
      // An input's prompt takes the place of the text, and its buttons stay empty.
      requests.push_back(
          {op, Transcript::bytes(object.at("title")), Transcript::bytes(object.at("prompt")), ""});
    }
  }
  return requests;
}

}  // namespace

// Equal snapshots give an empty list. If A changed, B vanished and C is new, the result is "A", "B
// (missing)", "C (extra)".
std::vector<std::string> differences(const Snapshot& expected, const Snapshot& actual) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      names.push_back(name + " (missing)");
    } else if (found->second != bytes) {
      names.push_back(name);
    }
  }
  for (const auto& [name, bytes] : actual) {
    if (!expected.contains(name)) names.push_back(name + " (extra)");
  }
  return names;
}

SampleClose::SampleClose(const std::string& sample)
    : SampleClose(data::read_client_source(std::string(TQ_SOURCE_DIR) + "/samples/" + sample +
                                           ".client")) {}

// The file layers are built on the directory's path, so the members' order of declaration matters:
// dir, then real, then faults.
SampleClose::SampleClose(const data::ClientSource& source) : real(dir.path()), faults(real) {
  code = source.code;
  data::build_client(source, dir.path());
  // Taken after the build, or there would be no client files to compare with.
  before = snapshot();
}

void SampleClose::run(const std::string& argument, int answers, FileSystem* files) {
  std::string script;
  // Two answers make the script "OK\nOK\n".
  for (int i = 0; i < answers; ++i) script += "OK\n";
  run_script(argument, script, files);
}

void SampleClose::run_script(const std::string& argument, const std::string& script,
                             FileSystem* files) {
  std::ostringstream transcript_text;
  Transcript transcript(&transcript_text);
  ScriptedOperator ui(script, transcript);
  Platform platform{files != nullptr ? *files : faults, ui};
  mismatch.clear();
  // Reset first, so that a run ended by a mismatch does not show the previous run's outcome.
  outcome = CloseOutcome{};
  try {
    outcome = closemo(platform, argument);
  } catch (const ScriptMismatch& failure) {
    // Only a script mismatch is kept as text; other exceptions go on to the test, leaving the
    // requests of the run before.
    mismatch = failure.what();
  }
  script_finished = ui.finished();
  // Reached after a mismatch too, so the test can still read what was shown up to then.
  requests = requests_of(transcript_text.str());
}

Snapshot SampleClose::snapshot() const {
  Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    // Folders have no entry of their own, so a difference in empty folders does not show.
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), dir.path()).generic_string();
    files[ascii_upper(relative)] = read_all(entry.path().string());
  }
  return files;
}

Bytes SampleClose::file(const std::string& name) const {
  // Throws for a missing file; ask has() first where it may be absent.
  return read_all(real.resolve(code + "\\" + name));
}

bool SampleClose::has(const std::string& name) const {
  return fs::exists(real.resolve(code + "\\" + name));
}

std::vector<std::string> SampleClose::held_files() const {
  std::vector<std::string> held;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    // A flock lock belongs to the open file description, so this fresh open conflicts even with a
    // lock held in this same process. LOCK_NB makes the probe fail at once instead of waiting, and
    // a file that cannot be opened counts as held.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) held.push_back(entry.path().string());
    // Closing also releases the lock the probe has just taken.
    if (fd >= 0) ::close(fd);
  }
  return held;
}

}  // namespace tq::faults
