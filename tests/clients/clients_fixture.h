#pragma once
// A current directory of client directories for the client-selection tests, and
// a run of GETCLI against it with a scripted operator and its transcript.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/forwarding_file_system.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"

namespace tq::test {

// name blank-padded to the 35 characters of the client file.
std::string name35(const std::string& name);

// Client directory `code` with a client file whose record 1 starts with name.
void write_client(const TempDir& dir, const std::string& code, const std::string& name);

// The transcript's objects, one per line.
std::vector<nlohmann::ordered_json> parse_json_lines(const std::string& text);

// The objects of one kind ("message", "dialog", "event", ...).
std::vector<nlohmann::ordered_json> of_op(const std::vector<nlohmann::ordered_json>& objects,
                                          const std::string& op);

// The library-wide values a run of GETCLI keeps between calls.
struct SelectionValues {
  std::string data_directory;
  std::string trace_label;
  std::vector<std::string> client_codes;
  std::vector<std::string> client_names;
};

struct GetClientRun {
  std::string result;
  std::vector<nlohmann::ordered_json> transcript;
  bool script_used_up = false;
};

// Runs get_client over files with the operator script.
GetClientRun run_get_client(FileSystem& files, const std::string& script, SelectionValues& values);

// Forwards to another file system and remembers every path it was asked to open.
class RecordingFileSystem : public ForwardingFileSystem {
 public:
  explicit RecordingFileSystem(FileSystem& target) : ForwardingFileSystem(target) {}
  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override {
    opened.push_back(path);
    return ForwardingFileSystem::open(path, access, share, creation);
  }
  void remove(const std::string& path) override {
    removed.push_back(path);
    ForwardingFileSystem::remove(path);
  }

  std::vector<std::string> opened;
  std::vector<std::string> removed;
};

}  // namespace tq::test
