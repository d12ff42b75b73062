// A file held by another process: the close waits for it, showing nothing, and
// goes on with the same step once the other process lets go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/close/client_fixture.h"

namespace tq {
namespace {

// A child process that holds an exclusive lock on a file until it is told to let
// go (or the test ends), so nothing depends on how fast the close runs.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(path.c_str(), O_RDWR);
      const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      const char signal = locked ? '1' : '0';
      (void)!::write(ready[1], &signal, 1);
      ::close(ready[1]);
      char ignored = 0;
      // A byte, or the end when the parent closes.
      if (locked) (void)!::read(release[0], &ignored, 1);
      ::_exit(locked ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char signal = '0';
    locked_ = ::read(ready[0], &signal, 1) == 1 && signal == '1';
    ::close(ready[0]);
  }
  ~LockHolder() { finish(); }
  bool locked() const { return locked_; }
  void release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
  }
  int finish() {
    release();
    if (pid_ <= 0) return status_;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

 private:
  pid_t pid_ = 0;
  int release_ = -1;
  bool locked_ = false;
  int status_ = -1;
};

class HeldByAnotherProcess : public ::testing::TestWithParam<const char*> {};

// CLIENT is met by the initialisation, EMPLOYEE.IDX and GLTRAN.CTL by its look at
// the books, EMPLOYEE.FIL and misc.txt by the copy into "prior": each is waited for
// and its step goes on.
TEST_P(HeldByAnotherProcess, IsWaitedForWithoutAMessage) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.processing_date = "053123";
  test::write_client(run.dir, setup);
  run.dir.write_text("ABC/EMPLOYEE.FIL", "");
  run.dir.write_text("ABC/misc.txt", "kept in prior");
  run.op.add({"OK", "OK", "OK", "OK"});

  LockHolder holder(run.dir.at(std::string("ABC/") + GetParam()));
  ASSERT_TRUE(holder.locked());
  // The other process lets go once the close has waited a few times.
  run.files.on_pause = [&] {
    if (run.files.pauses == 3) holder.release();
  };
  run.run("ABC");
  EXPECT_EQ(holder.finish(), 0);

  EXPECT_GT(run.files.pauses, 0);  // it did meet the lock
  EXPECT_TRUE(run.op.all_answered());
  EXPECT_EQ(run.op.message_titles(),
            (std::vector<std::string>{"CLOSE CURRENT PERIOD FOR: ABC", "Report Status",
                                      "Period-end Close"}));
  EXPECT_EQ(run.op.of_kind("message").back().text.rfind(
                "UPDATED MONTH\r\nUPDATED CIP FILE\r\nUPDATED EMPLOYEE FILE\r\n", 0),
            0u);
  EXPECT_TRUE(run.dir.exists("ABC/GLTRAN05.CTL"));
  EXPECT_EQ(run.dir.read_text("ABC/prior/misc.txt"), "kept in prior");
}

INSTANTIATE_TEST_SUITE_P(Files, HeldByAnotherProcess,
                         ::testing::Values("CLIENT", "EMPLOYEE.IDX", "GLTRAN.CTL", "EMPLOYEE.FIL",
                                           "misc.txt"));

// The lock wait stores its text apart: the clearing questions are still titled
// with the confirmation text.
TEST(LockWait, KeepsTheConfirmationTextForTheQuestions) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.processing_date = "121523";
  test::write_client(run.dir, setup);
  // Held at the data-file opening after the confirmation (the first open is the
  // look at the books before it).
  int opens = 0;
  run.files.hook = [&](const std::string& op, const std::string& path) {
    if (op == "open" && path == "ABC\\GLTRAN.CTL" && ++opens > 1 && opens <= 3) {
      throw Failure::held_elsewhere();
    }
  };
  run.op.add({"OK", "OK", "Yes", "Yes", "OK", "OK"});
  run.run("ABC");
  ASSERT_TRUE(run.op.all_answered());
  EXPECT_EQ(run.files.pauses, 2);
  const auto messages = run.op.of_kind("message");
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[2].text, "Do you want to clear QTD payroll ? ");
  EXPECT_EQ(messages[2].title, messages[0].text);
  EXPECT_EQ(messages[3].title, messages[0].text);
  EXPECT_EQ(messages[4].title, "Period-end Close");
}

// Access refused outright (not a file held by someone) would never come good: it
// is reported at once instead of being waited for without end.
TEST(LockWait, RefusedAccessIsReportedNotWaitedFor) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.processing_date = "053123";
  test::write_client(run.dir, setup);
  // Refused from the data-file opening on; the look at the books before reads it.
  int opens = 0;
  run.files.hook = [&](const std::string& op, const std::string& path) {
    if (op == "open" && path == "ABC\\GLTRAN.CTL" && ++opens > 1) {
      throw Failure(code::kPermissionDenied);
    }
  };
  run.op.add({"OK", "OK"});
  run.run("ABC");
  EXPECT_EQ(run.files.pauses, 0);
  const auto messages = run.op.of_kind("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text,
            "Error  70 -- Click OK to exit \r\nThe books of this client were not changed.");
  EXPECT_EQ(messages[1].title, "Open_files");
}

}  // namespace
}  // namespace tq
