// The error trap: its three message forms, its title, and the state it leaves.
#include "close/error_trap.h"

#include <gtest/gtest.h>

#include "context/close_context.h"
#include "context/data_files.h"
#include "tests/close/client_fixture.h"

namespace tq {
namespace {

struct MessageCase {
  int code;
  const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << "code " << c.code;
}

class TrapMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(TrapMessages, OneFormPerKindOfFailure) {
  // The name appears in the message exactly as passed, with its trailing dot.
  EXPECT_EQ(error_trap_message(GetParam().code, "ABC\\GLCOA."), GetParam().message);
}

// Codes 61 and 63 sit on either side of 62, so a range in place of that single code would be
// noticed. The forms for 52 to 55 and for 62 name the file but not the number; the others do the
// reverse.
INSTANTIATE_TEST_SUITE_P(
    Codes, TrapMessages,
    ::testing::Values(MessageCase{52, "File ABC\\GLCOA. error  -- Click OK to exit "},
                      MessageCase{53, "File ABC\\GLCOA. error  -- Click OK to exit "},
                      MessageCase{54, "File ABC\\GLCOA. error  -- Click OK to exit "},
                      MessageCase{55, "File ABC\\GLCOA. error  -- Click OK to exit "},
                      MessageCase{62, "File: ABC\\GLCOA. -- Click OK to exit "},
                      MessageCase{61, "Error  61 -- Click OK to exit "},
                      MessageCase{63, "Error  63 -- Click OK to exit "},
                      MessageCase{70, "Error  70 -- Click OK to exit "},
                      MessageCase{75, "Error  75 -- Click OK to exit "}));

// Runs a close of ABC (05/31/23, all reports printed) whose file system fails one
// operation; returns the last message shown.
struct FailingClose {
  test::CloseRun run;
  // The first `passed` matching operations go through.
  FailingClose(const std::string& op, const std::string& path_end, int code,
               std::vector<std::string> answers, int passed = 0) {
    test::write_client(run.dir, test::ClientSetup{});
    run.files.hook = [=, seen = 0](const std::string& o, const std::string& path) mutable {
      if (o == op && path.size() >= path_end.size() &&
          path.compare(path.size() - path_end.size(), path_end.size(), path_end) == 0 &&
          ++seen > passed) {
        throw Failure(code);
      }
    };
    run.op.add(std::move(answers));
    outcome = run.run("ABC");
    EXPECT_TRUE(run.op.all_answered());
  }
  const test::Request& last() const { return run.op.requests.back(); }
  CloseOutcome outcome;
};

TEST(ErrorTrap, FileErrorTitledWithTheRunningStep) {
  FailingClose close("open", "\\COA.NDX", code::kFileNotFound, {"OK", "OK"});
  EXPECT_EQ(close.last().title, "Open_files");
  EXPECT_EQ(close.last().text,
            "File ABC\\COA.NDX error  -- Click OK to exit "
            "\r\nThe books of this client were not changed.");
  EXPECT_EQ(outcome_words(close.outcome), "error unchanged 53 Open_files");
  EXPECT_EQ(close.last().buttons, Buttons::kOk);
}

TEST(ErrorTrap, ReadPastTheEndNamesTheCurrentFile) {
  // The first read is the look at the books before the confirmation.
  FailingClose close("read", "\\GLTRAN.CTL", code::kReadPastEnd, {"OK", "OK"}, 1);
  EXPECT_EQ(close.last().title, "Open_files");
  EXPECT_EQ(close.last().text,
            "File: ABC\\GLTRAN.CTL -- Click OK to exit "
            "\r\nThe books of this client were not changed.");
}

TEST(ErrorTrap, OtherCodesByNumberUnderTheLastLabel) {
  // The period backups are the driver's own statements: reported under the label
  // of the step that ran last, the date validation.
  FailingClose full("copy", "\\GLTRAN", code::kDiskFull, {"OK", "OK", "OK", "OK"});
  EXPECT_EQ(full.last().title, "sub-validdate");
  EXPECT_EQ(full.last().text,
            "Error  61 -- Click OK to exit \r\nThe books of this client were not changed.");
  EXPECT_EQ(outcome_words(full.outcome), "error unchanged 61 sub-validdate");
  EXPECT_FALSE(full.run.dir.exists("DEFAULT.I1"));
}

TEST(ErrorTrap, ALockMetByTheDriversOwnStatementsIsReported) {
  FailingClose locked("copy", "\\GLCOA", code::kPermissionDenied, {"OK", "OK", "OK", "OK"});
  EXPECT_EQ(locked.last().text,
            "Error  70 -- Click OK to exit \r\nThe books of this client were not changed.");
  EXPECT_EQ(locked.run.files.pauses, 0);
  // the copies made before the failure stay
  EXPECT_TRUE(locked.run.dir.exists("ABC/GLTRAN05.CTL"));
  EXPECT_FALSE(locked.run.dir.exists("ABC/GLCOA05"));
}

TEST(ErrorTrap, LeavesEveryFileClosedForTheNextCall) {
  FailingClose close("open", "\\tqgpa.idx", code::kPathFileAccess, {"OK", "OK"});
  EXPECT_EQ(close.last().text,
            "Error  75 -- Click OK to exit \r\nThe books of this client were not changed.");
  // Every ledger file can be opened exclusively again, and a second close runs.
  close.run.files.hook = nullptr;
  close.run.op.add({"OK", "OK", "OK", "OK"});
  close.run.run("ABC");
  EXPECT_TRUE(close.run.op.all_answered());
  EXPECT_EQ(close.run.op.requests.back().title, "Period-end Close");
}

// The same hook fails every opening in both calls, so arming the trap is the only difference
// between the failure being swallowed and being thrown.
TEST(ErrorTrap, FailuresBeforeTheTrapIsArmedAreIgnored) {
  test::CloseRun run;
  run.dir.mkdir("ABC");
  run.lib.client_code = "ABC";
  run.files.hook = [](const std::string& op, const std::string&) {
    if (op == "open") throw Failure(code::kPathFileAccess);
  };
  CloseContext ctx(run.platform, run.lib);
  EXPECT_NO_THROW(open_data_files(ctx, BalanceCheck::kRefuse));
  EXPECT_EQ(ctx.control.journal_entry_count, 0);  // read as zeros
  ctx.arm_trap();
  EXPECT_THROW(open_data_files(ctx, BalanceCheck::kRefuse), Failure);
}

}  // namespace
}  // namespace tq
