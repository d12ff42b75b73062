#pragma once
// One call of the close, in this process, on a sample client (samples/*.client)
// built afresh in a temporary directory. The close reaches the files through a
// FaultFileSystem over the real Linux file layer, and the operator is scripted: it
// answers OK to as many requests as the test expects, and every request lands in
// the transcript, which the test reads back.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "context/close_outcome.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/temp_dir.h"
#include "tqdata/client_source.h"

namespace tq::faults {

using Op = FaultFileSystem::Op;
using Bytes = std::vector<std::uint8_t>;

// Every file under a directory, by its relative path in capitals ("DEMO/GLCOA"), so
// that names the close spells in another case still compare equal.
using Snapshot = std::map<std::string, Bytes>;

// The names whose contents differ between two snapshots, or that only one holds.
std::vector<std::string> differences(const Snapshot& expected, const Snapshot& actual);

struct Request {
  std::string op;  // "message" or "input"
  std::string title, text;
  std::string buttons;  // "OK", "OKCancel", "YesNo" (messages only)
};

class SampleClose {
 public:
  // sample: the name of samples/<sample>.client; its client code names the directory.
  explicit SampleClose(const std::string& sample);
  // A client built from a source of its own (a generated client).
  explicit SampleClose(const data::ClientSource& source);
  SampleClose(const SampleClose&) = delete;
  SampleClose& operator=(const SampleClose&) = delete;

  // Calls the close with `argument` (the client code, or "" for the demonstration
  // client), the operator answering OK `answers` times. `files` replaces the fault
  // layer as the close's file system when given.
  void run(const std::string& argument, int answers, FileSystem* files = nullptr);
  void run(int answers) { run(code, answers); }
  // The same with the operator answering from an operator script.
  void run_script(const std::string& argument, const std::string& script,
                  FileSystem* files = nullptr);

  Snapshot snapshot() const;
  // A client file by name, in any case (the real path is resolved as the close does).
  Bytes file(const std::string& name) const;
  bool has(const std::string& name) const;
  // Files under the directory that another opener could not lock exclusively now.
  std::vector<std::string> held_files() const;

  // The last request shown; a test asserts that there was one.
  const Request& last() const { return requests.back(); }

  std::string code;
  test::TempDir dir;
  LinuxFileSystem real;
  FaultFileSystem faults;
  Snapshot before;  // as built, before any close

  std::vector<Request> requests;
  CloseOutcome outcome;  // of the last run
  std::string mismatch;  // why the script did not fit, when it did not
  bool script_finished = false;
};

}  // namespace tq::faults
