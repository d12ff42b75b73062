// A failure at each step of a whole close of the demonstration client: one message
// of the error trap, titled with the label of the step that ran last and worded by
// the kind of failure, with the line that the books were not changed; every file
// closed; every file of the client as it was before the close (the period backups
// and "prior" aside, which hold copies of them), no mark and no new file left; and
// a second close that runs as if the first had never been.
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/faults/expectations.h"
#include "tqdata/restore.h"

namespace tq::faults {
namespace {

constexpr const char* kExit = " -- Click OK to exit ";
constexpr const char* kUnchanged = "\r\nThe books of this client were not changed.";

// What the close had made when the failure came.
enum class Reached {
  kNothing,  // no file of the client made or changed
  kBackups,  // period backups made
  kPrior,    // and "prior" filled
};

struct TrapCase {
  Point point;
  int code;
  int screens;  // requests of an undisturbed close shown before the trap's message
  std::string title;
  std::string text;
  Reached reached;
  bool held = false;  // a 70 from a file another opener holds, rather than refused
};

void PrintTo(const TrapCase& c, std::ostream* out) {
  *out << c.point << " fails with " << c.code;
}

void plan(SampleClose& close, const TrapCase& c) {
  if (c.held) {
    lock_at(close, "DEMO", c.point, 1);
  } else {
    fail_at(close, "DEMO", c.point, c.code);
  }
}

// Nothing of the close is left in the client folder but copies of its files.
void expect_books_unchanged(const SampleClose& close) {
  expect_files_as_before(close);
  EXPECT_FALSE(close.has(".CLOSING"));
  for (const auto& [key, bytes] : close.snapshot()) {
    EXPECT_FALSE(key.ends_with(".TQNEW")) << key << " was left";
  }
  EXPECT_FALSE(close.has("../DEFAULT.I1")) << "the close went on after the failure";
}

class TrapAtEveryStep : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrapAtEveryStep, ShowsOneMessageAndLeavesTheBooksAsTheyWere) {
  const TrapCase& c = GetParam();
  SampleClose close("DEMO");
  plan(close, c);
  close.run(c.screens + 1);

  expect_trap_message(close, c.screens, c.title, c.text + kExit + kUnchanged);
  EXPECT_EQ(outcome_words(close.outcome).rfind("error unchanged ", 0), 0u)
      << outcome_words(close.outcome);
  EXPECT_EQ(close.faults.pauses(), 0);
  expect_nothing_held(close);
  expect_books_unchanged(close);
  if (c.reached >= Reached::kBackups) expect_backups_hold_before(close);
  if (c.reached >= Reached::kPrior) expect_prior_holds_before(close);
}

using enum Reached;
// clang-format off
const TrapCase kCases[] = {
    // initialisation, before any screen
    {{Op::kOpen, "DEMO\\CLIENT."}, code::kFileNotFound,
     0, "init:mclose", "File DEMO\\CLIENT. error ", kNothing},
    // the look at the books before any screen names the file it reads
    {{Op::kRead, "DEMO\\COA.NDX"}, code::kReadPastEnd,
     0, "init:mclose", "File: DEMO\\COA.NDX", kNothing},
    // data files after the confirmation
    {{Op::kRead, "DEMO\\GLTRAN.CTL", 2}, code::kReadPastEnd,
     1, "Open_files", "File: DEMO\\GLTRAN.CTL", kNothing},
    // the look at the amounts the ledger will store, once the date is chosen, names
    // the file it reads
    {{Op::kRead, "DEMO\\GLCOA."}, code::kReadPastEnd,
     3, "sub-validdate", "File: DEMO\\GLCOA.", kNothing},
    // period backups: the driver's own statements, under the date validation's label;
    // a lock met there is reported like any other failure
    {{Op::kCopy, "DEMO\\GLCOA"}, code::kDiskFull,
     3, "sub-validdate", "Error  61", kNothing},
    {{Op::kCopy, "DEMO\\COA.NDX"}, code::kPermissionDenied,
     3, "sub-validdate", "Error  70", kNothing, /*held=*/true},
    // the data files again, after the backups: each file is read whole once, here
    {{Op::kOpen, "DEMO\\COA.NDX", 4}, code::kFileAlreadyOpen,
     3, "Open_files", "File DEMO\\COA.NDX error ", kBackups},
    {{Op::kRead, "DEMO\\GLTRAN", 3}, code::kReadPastEnd,
     3, "Open_files", "File: DEMO\\GLTRAN", kBackups},
    {{Op::kRead, "DEMO\\GLCOA.", 2}, code::kDiskFull,
     3, "Open_files", "Error  61", kBackups},
    // the first stage of the mark
    {{Op::kWrite, "DEMO\\.CLOSING"}, code::kDiskFull,
     3, "Open_files", "Error  61", kBackups},
    // the copy into "prior", naming the check control file, the last one named
    {{Op::kList, "DEMO\\*.*"}, code::kPathFileAccess,
     3, "L841:mclose", "Error  75", kBackups},
    {{Op::kCopy, "DEMO\\GLTRAN", 2}, code::kDiskFull,
     3, "L858:mclose", "Error  61", kBackups},
    {{Op::kCopy, "DEMO\\GLCOA", 2}, code::kFileNotFound,
     3, "L858:mclose", "File DEMO\\CHECK.CTL error ", kBackups},
    // the employee files, first opened after the ledger; an access refused outright
    // is no lock to wait for
    {{Op::kOpen, "DEMO\\EMPLOYEE.FIL"}, code::kPermissionDenied,
     3, "UPDATEEMPLOYEES", "Error  70", kPrior},
    {{Op::kRead, "DEMO\\PAYEE.fil"}, code::kDiskFull,
     3, "UPDATEPAYEE", "Error  61", kPrior},
    // the commit: the restore point synced, the new files written beside the old
    // ones and synced, the commit record; each before any original is replaced
    {{Op::kSync, "DEMO\\prior"}, code::kPathFileAccess,
     3, "FindCustomerRecords", "Error  75", kPrior},
    {{Op::kWrite, "DEMO\\.CLOSING", 3}, code::kDiskFull,
     3, "FindCustomerRecords", "Error  61", kPrior},
    {{Op::kWrite, "DEMO\\.GLCOA.tqnew"}, code::kDiskFull,
     3, "FindCustomerRecords", "Error  61", kPrior},
    {{Op::kOpen, ".DEFAULT.I1.DEMO.tqnew"}, code::kPathFileAccess,
     3, "FindCustomerRecords", "Error  75", kPrior},
    {{Op::kSync, "DEMO\\.TQCIP.tqnew"}, code::kPathFileAccess,
     3, "FindCustomerRecords", "Error  75", kPrior},
    {{Op::kWrite, "DEMO\\.CLOSING", 4}, code::kDiskFull,
     3, "FindCustomerRecords", "Error  61", kPrior},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Demo, TrapAtEveryStep, ::testing::ValuesIn(kCases));

// Whatever failed, a second close runs as if the first had never been: every file
// can be opened again, and the result is the same.
class SecondCloseAfterATrap : public ::testing::TestWithParam<TrapCase> {};

TEST_P(SecondCloseAfterATrap, GivesTheUndisturbedResult) {
  const TrapCase& c = GetParam();
  SampleClose close("DEMO");
  plan(close, c);
  close.run(c.screens + 1);
  close.faults.clear();
  close.run(4);
  expect_undisturbed_messages(close, undisturbed("DEMO"));
  EXPECT_EQ(differences(undisturbed("DEMO").after, close.snapshot()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Demo, SecondCloseAfterATrap, ::testing::ValuesIn(kCases));

// The receivables step handles its own failures: the close still completes.
// Its invoice file is made in the staged image: what reaches the disk is the
// look for its program and the first look at the invoice file's name.
class TrapInTheReceivablesStep : public ::testing::TestWithParam<Point> {};

TEST_P(TrapInTheReceivablesStep, IsNotShownAndTheCloseCompletes) {
  SampleClose close("DEMO");
  fail_at(close, "DEMO", GetParam(), code::kPathFileAccess);
  close.run(4);
  EXPECT_EQ(outcome_words(close.outcome), "completed");
  expect_undisturbed_messages(close, undisturbed("DEMO"));
  expect_nothing_held(close);
  Snapshot expected = undisturbed("DEMO").after;
  expected.erase("DEMO/ARINVI.FIL");
  EXPECT_EQ(differences(expected, close.snapshot()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Demo, TrapInTheReceivablesStep,
                         ::testing::Values(Point{Op::kOpen, "RECVIX.EXE"},
                                           Point{Op::kList, "DEMO\\arinvi.fil"}));

}  // namespace
}  // namespace tq::faults
