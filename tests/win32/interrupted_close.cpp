// interrupted_close: leaves a client as a close stopped in its commit leaves it, for
// the Wine scenarios that show the next close settling it on both hosts. Runs one
// close of the client in the office folder (every question answered OK) on the
// Linux file layer and ends the process at once, without unwinding, as a killed
// or powered-off one ends:
//
//   interrupted_close OFFICE CLIENT committed     just after the commit record: the
//                                                 new files are beside the old ones
//                                                 and the mark says COMMIT
//   interrupted_close OFFICE CLIENT uncommitted   just before the commit record: the
//                                                 new files are there, the mark
//                                                 names them, nothing is committed
//
// Exits 0 once stopped there; 1 when the close ended before reaching that point.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "entry/entries.h"
#include "platform/forwarding_file_system.h"
#include "platform/linux/linux_file_system.h"
#include "tqhost/script/scripted_operator.h"
#include "tqhost/script/transcript.h"

namespace {

using namespace tq;

// The commit writes every new file beside its original (".NAME.tqnew"), then
// appends its record to the mark, then removes and replaces the originals.
class StopInCommit : public ForwardingFileSystem {
 public:
  StopInCommit(FileSystem& inner, bool after_record)
      : ForwardingFileSystem(inner), after_record_(after_record) {}

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override {
    if (path.ends_with(".tqnew")) new_files_written_ = true;
    if (new_files_written_ && !after_record_ && path.ends_with("\\.CLOSING")) stop();
    return ForwardingFileSystem::open(path, access, share, creation);
  }
  void remove(const std::string& path) override {
    if (new_files_written_ && after_record_) stop();
    ForwardingFileSystem::remove(path);
  }
  void replace(const std::string& from, const std::string& to) override {
    if (after_record_) stop();
    ForwardingFileSystem::replace(from, to);
  }

 private:
  [[noreturn]] static void stop() {
    std::fflush(nullptr);
    std::_Exit(0);
  }

  bool after_record_;
  bool new_files_written_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string stage = argc == 4 ? argv[3] : "";
  if (stage != "committed" && stage != "uncommitted") {
    std::fprintf(stderr, "usage: interrupted_close OFFICE CLIENT committed|uncommitted\n");
    return 2;
  }
  try {
    std::filesystem::current_path(argv[1]);
    LinuxFileSystem disk(std::filesystem::current_path().string());
    StopInCommit files(disk, stage == "committed");
    Transcript transcript;
    std::string script;
    for (int line = 0; line < 8; ++line) script += "OK\n";
    ScriptedOperator answers(script, transcript);
    Platform platform{files, answers};
    closemo(platform, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "interrupted_close: %s\n", e.what());
  }
  std::fprintf(stderr, "interrupted_close: the close of %s ended before its commit\n", argv[2]);
  return 1;
}
