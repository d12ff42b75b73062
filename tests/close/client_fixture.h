#pragma once
// A client directory on disk for the close's tests, and a close run against it
// with the Linux file layer and a prepared operator.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/close_context.h"
#include "platform/forwarding_file_system.h"
#include "platform/library_values.h"
#include "platform/linux/linux_file_system.h"
#include "tests/close/fake_operator.h"
#include "tests/support/temp_dir.h"

namespace tq::test {

struct ClientSetup {
  std::string code = "ABC";
  std::string name = "Sample Client";
  std::string processing_date = "053123";
  std::int16_t fiscal_year_end = 1231;
  std::string fiscal_year_end_date = "123123";
  std::string capital_account = "3000";
  int periods = 12;
  std::string ytd_detail_code = " ";
  std::int16_t journal_count = 0;
  double journal_balance = 0;
  std::string report_flags = std::string(25, 'P');
  int employees = 0;  // entries of the employee index
  int payees = 0;
};

// Writes CLIENT., GLTRAN.CTL and the two payroll indexes of the client directory.
void write_client(const TempDir& dir, const ClientSetup& setup);

// A file system that passes everything to another one, letting a test make chosen
// operations fail and bounding how long a lock is waited for.
class FaultyFileSystem : public ForwardingFileSystem {
 public:
  // Called before every operation: op is "open", "read", "write", "copy", "rename",
  // "remove", "list", "mkdir"; path the library's name. It may throw tq::Failure.
  using Hook = std::function<void(const std::string& op, const std::string& path)>;

  explicit FaultyFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}
  Hook hook;
  int pauses = 0;
  int most_pauses = 2000;          // 5 ms each: a lock is never waited for longer than 10 s
  std::function<void()> on_pause;  // called at every pause, before it sleeps

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  void copy(const std::string& source, const std::string& target) override;
  void rename(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) override;
  std::vector<DirEntry> list(const std::string& pattern) override;
  void make_directory(const std::string& path) override;
  void pause_before_retry() override;

  void check(const std::string& op, const std::string& path) {
    if (hook) hook(op, path);
  }
};

// One close against a temporary current directory.
struct CloseRun {
  TempDir dir;
  LinuxFileSystem linux_files{dir.path()};
  FaultyFileSystem files{linux_files};
  FakeOperator op;
  Platform platform{files, op};
  LibraryValues lib;

  CloseOutcome run(const std::string& code);  // tq::run_close
  // The text of the message boxes, in order.
  std::vector<std::string> message_texts() const;
};

// ".../x" exists and holds exactly these bytes.
std::string bytes_of(const TempDir& dir, const std::string& relative);
// Names of the plain files directly in a directory, sorted.
std::vector<std::string> file_names(const std::string& directory);

}  // namespace tq::test
