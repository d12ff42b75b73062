// A failure at each step of a whole close of the demonstration client: one message
// of the error trap, titled with the label of the step that ran last and worded by
// the kind of failure; every file closed; and the state the steps before the
// failure left, with the period backups and "prior" holding the files as before.
#include <gtest/gtest.h>

#include "host/tqdata/restore.h"
#include "platform/failure.h"
#include "tests/faults/expectations.h"

namespace tq::faults {
namespace {

constexpr const char* kExit = " -- Click OK to exit ";

// What the close had done when the failure came.
enum class Reached {
  kNothing,  // no file of the client changed
  kBackups,  // period backups made, nothing else changed
  kPrior,    // and "prior" filled; no ledger record changed yet
  kRecords,  // ledger or payroll records may have changed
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

class TrapAtEveryStep : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrapAtEveryStep, ShowsOneMessageAndLeavesTheStateBeforeTheFailure) {
  const TrapCase& c = GetParam();
  SampleClose close("DEMO");
  plan(close, c);
  close.run(c.screens + 1);

  expect_trap_message(close, c.screens, c.title, c.text + kExit);
  EXPECT_EQ(close.faults.pauses(), 0);
  expect_nothing_held(close);
  EXPECT_FALSE(close.has("../DEFAULT.I1")) << "the close went on after the failure";
  if (c.reached <= Reached::kPrior) expect_files_as_before(close);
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
    // the data files again, after the backups
    {{Op::kOpen, "DEMO\\COA.NDX", 4}, code::kFileAlreadyOpen,
     3, "Open_files", "File DEMO\\COA.NDX error ", kBackups},
    // check control reset: under the label left by the data files
    {{Op::kWrite, "DEMO\\CHECK.CTL"}, code::kDiskFull,
     3, "Open_files", "Error  61", kBackups},
    // writing refused: opened read-only, so the write of the reset record fails (the
    // first open of the file keeps its bytes for the close mark)
    {{Op::kOpen, "DEMO\\CHECK.CTL", 2}, code::kPermissionDenied,
     3, "Open_files", "File DEMO\\CHECK.CTL error ", kBackups},
    // the copy into "prior", naming the check control file, the last one named
    {{Op::kList, "DEMO\\*.*"}, code::kPathFileAccess,
     3, "L841:mclose", "Error  75", kBackups},
    {{Op::kCopy, "DEMO\\GLTRAN", 2}, code::kDiskFull,
     3, "L858:mclose", "Error  61", kBackups},
    {{Op::kCopy, "DEMO\\GLCOA", 2}, code::kFileNotFound,
     3, "L858:mclose", "File DEMO\\CHECK.CTL error ", kBackups},
    // journal list: the current file name is the last one named, the cash-flow index
    {{Op::kRead, "DEMO\\GLTRAN", 3}, code::kReadPastEnd,
     3, "ReadTran", "File: DEMO\\CIP.NDX", kPrior},
    // roll-forward: index, account, adjustment, write (the accounts rolled one
    // after another reach the file in one write)
    {{Op::kRead, "DEMO\\COA.NDX", 3}, code::kDiskFull,
     3, "FINDCOA:mclose", "Error  61", kPrior},
    {{Op::kRead, "DEMO\\GLCOA.", 2}, code::kReadPastEnd,
     3, "READCOA", "File: DEMO\\CIP.NDX", kPrior},
    {{Op::kRead, "DEMO\\GLTRAN", 24}, code::kDiskFull,
     3, "CHECKPADJ", "Error  61", kRecords},
    {{Op::kWrite, "DEMO\\GLCOA."}, code::kDiskFull,
     3, "WRITECOA", "Error  61", kRecords},
    // carry-forward and period completion; its opens name no file of their own
    {{Op::kWrite, "DEMO\\GLTRAN"}, code::kDiskFull,
     3, "CHECKPADJ", "Error  61", kRecords},
    {{Op::kWrite, "DEMO\\GLTRAN.CTL"}, code::kDiskFull,
     3, "4010:mclose", "Error  61", kRecords},
    {{Op::kOpen, "DEMO\\CLIENT.", 2}, code::kFileNotFound,
     3, "4010:mclose", "File DEMO\\CIP.NDX error ", kRecords},
    // cash flow; its index is read after the reopening, which stored its own label;
    // the later lines, on the files held since, are reported the same way
    {{Op::kRead, "DEMO\\CIP.NDX", 2}, code::kDiskFull,
     3, "Open_files", "Error  61", kRecords},
    {{Op::kRead, "DEMO\\CIP.NDX", 3}, code::kReadPastEnd,
     3, "Open_files", "File: DEMO\\CIP.NDX", kRecords},
    {{Op::kRead, "DEMO\\TQCIP.", 2}, code::kDiskFull,
     3, "9010:mclose", "Error  61", kRecords},
    {{Op::kWrite, "DEMO\\TQCIP."}, code::kDiskFull,
     3, "WRITECIP", "Error  61", kRecords},
    // employees; an access refused outright is no lock to wait for
    {{Op::kOpen, "DEMO\\EMPLOYEE.IDX", 3}, code::kFileNotFound,
     3, "UPDATEEMPLOYEES", "File DEMO\\EMPLOYEE.IDX error ", kRecords},
    {{Op::kOpen, "DEMO\\EMPLOYEE.FIL"}, code::kPermissionDenied,
     3, "UPDATEEMPLOYEES", "Error  70", kRecords},
    {{Op::kRead, "DEMO\\EMPLOYEE.FIL", 2}, code::kDiskFull,
     3, "READEMPLOYEES", "Error  61", kRecords},
    {{Op::kWrite, "DEMO\\EMPLOYEE.FIL"}, code::kDiskFull,
     3, "WRITEEMPLOYEES", "Error  61", kRecords},
    // payees
    {{Op::kOpen, "DEMO\\PAYEE.fil"}, code::kBadFileMode,
     3, "UPDATEPAYEE", "File DEMO\\PAYEE.fil error ", kRecords},
    {{Op::kRead, "DEMO\\PAYEE.fil"}, code::kDiskFull,
     3, "READPAYEE", "Error  61", kRecords},
    {{Op::kWrite, "DEMO\\PAYEE.fil"}, code::kDiskFull,
     3, "WRITEPAYEE", "Error  61", kRecords},
    // terminated-employee removal; reading an employee again runs READEMPLOYEES
    {{Op::kRead, "DEMO\\EMPLOYEE.FIL", 4}, code::kDiskFull,
     3, "READEMPLOYEES", "Error  61", kRecords},
    {{Op::kWrite, "DEMO\\NEWEMP.IDX"}, code::kDiskFull,
     3, "inTerminateEmployees", "Error  61", kRecords},
    {{Op::kOpen, "DEMO\\NEWEMP.FIL"}, code::kFileNotFound,
     3, "inTerminateEmployees", "File DEMO\\NEWEMP.FIL error ", kRecords},
    // default-client file: the driver's own statement, under the label that ran last
    {{Op::kOpen, "DEFAULT.I1"}, code::kPathFileAccess,
     3, "ENDOF Terminate Employees", "Error  75", kRecords},
    {{Op::kOpen, "DEFAULT.I1"}, code::kPermissionDenied,
     3, "ENDOF Terminate Employees", "Error  70", kRecords, /*held=*/true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Demo, TrapAtEveryStep, ::testing::ValuesIn(kCases));

// Where no record had changed yet, a second close runs as if the first had never
// been: every file can be opened again, and the result is the same. Where the
// first had begun to change the books (the check control record), the second is
// refused until the client is restored.
class SecondCloseAfterATrap : public ::testing::TestWithParam<TrapCase> {};

TEST_P(SecondCloseAfterATrap, GivesTheUndisturbedResult) {
  const TrapCase& c = GetParam();
  SampleClose close("DEMO");
  plan(close, c);
  close.run(c.screens + 1);
  close.faults.clear();
  if (close.has(".CLOSING")) {
    const Snapshot interrupted = close.snapshot();
    close.run(1);
    ASSERT_EQ(close.requests.size(), 1u);
    EXPECT_EQ(differences(interrupted, close.snapshot()), std::vector<std::string>{});
    ASSERT_TRUE(data::restore_client(close.real, close.code, false).restored);
  }
  close.run(4);
  expect_undisturbed_messages(close, undisturbed("DEMO"));
  EXPECT_EQ(differences(undisturbed("DEMO").after, close.snapshot()), std::vector<std::string>{});
}

std::vector<TrapCase> before_any_record_changed() {
  std::vector<TrapCase> cases;
  for (const TrapCase& c : kCases) {
    if (c.reached != kRecords) cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Demo, SecondCloseAfterATrap,
                         ::testing::ValuesIn(before_any_record_changed()));

// The receivables step handles its own failures: the close still completes.
TEST(TrapInTheReceivablesStep, IsNotShownAndTheCloseCompletes) {
  SampleClose close("DEMO");
  fail_at(close, "DEMO", {Op::kOpen, "DEMO\\arinvi.fil"}, code::kPathFileAccess);
  close.run(4);
  expect_undisturbed_messages(close, undisturbed("DEMO"));
  expect_nothing_held(close);
  Snapshot expected = undisturbed("DEMO").after;
  expected.erase("DEMO/ARINVI.FIL");
  EXPECT_EQ(differences(expected, close.snapshot()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tq::faults
