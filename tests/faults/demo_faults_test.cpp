// Demo mode (an empty client code): from the copy into "prior" to the end of the
// payroll updates the error trap is off, so a failure there is passed over and the
// close completes as usual. Before that point, and after the trap is armed again
// (the default-client file, the commit of the few files demo mode makes), a
// failure is reported as in any close, and the files made so far are cleared
// away. Whichever way, demo mode changes no file of the client that was there.
// The steps read the files from the staged image: what reaches the disk there is
// each file's first look and whole read, and the opens the steps make.
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/faults/expectations.h"

namespace tq::faults {
namespace {

struct DemoCase {
  Point point;
  int code;
  int screens;        // requests shown before the trap's message; -1: the close completes
  std::string title;  // the trap's title and text
  std::string text;
  bool held = false;
};

void PrintTo(const DemoCase& c, std::ostream* out) {
  *out << c.point << " fails with " << c.code << (c.held ? " (held)" : "");
}

class FailureInDemoMode : public ::testing::TestWithParam<DemoCase> {};

TEST_P(FailureInDemoMode, StopsTheCloseOnlyWhereTheTrapIsArmed) {
  const DemoCase& c = GetParam();
  const Undisturbed& reference = undisturbed("DEMO", "");
  SampleClose close("DEMO");
  if (c.held) {
    lock_at(close, "", c.point, 1);
  } else {
    fail_at(close, "", c.point, c.code);
  }
  close.run("", c.screens < 0 ? 4 : c.screens + 1);
  expect_nothing_held(close);
  if (c.screens < 0) {
    expect_undisturbed_result(close, reference);
    EXPECT_EQ(outcome_words(close.outcome), "demo");
    EXPECT_EQ(close.faults.pauses(), 0);  // not even a lock is waited for
  } else {
    expect_trap_message(close, c.screens, c.title,
                        c.text + " -- Click OK to exit " + kBooksNotChanged);
    EXPECT_EQ(outcome_words(close.outcome),
              "error unchanged " + std::to_string(c.code) + " " + c.title);
    // Nothing made is left: no new file of the commit, no default-client file.
    expect_only_the_restore_point_added(close, reference);
  }
  expect_files_as_before(close);
}

// clang-format off
const DemoCase kDemoCases[] = {
    // trap armed: the data files, the whole reads of the staged image at their
    // reopening, the first look at the check control file
    {{Op::kRead, "DEMO\\GLTRAN.CTL", 2}, code::kReadPastEnd, 1, "Open_files", "File: DEMO\\GLTRAN.CTL"},
    {{Op::kRead, "DEMO\\GLCOA."}, code::kDiskFull, 3, "Open_files", "Error  61"},
    {{Op::kList, "DEMO\\CHECK.CTL"}, code::kPathFileAccess, 3, "Open_files", "Error  75"},
    // trap off: ledger, cash flow, employees and payees
    {{Op::kOpen, "DEMO\\GLTRAN", 5}, code::kPathFileAccess, -1, "", ""},
    {{Op::kOpen, "DEMO\\GLTRAN.CTL", 5}, code::kFileNotFound, -1, "", ""},
    {{Op::kOpen, "DEMO\\CLIENT.", 2}, code::kFileNotFound, -1, "", ""},
    {{Op::kRead, "DEMO\\CLIENT.", 3}, code::kReadPastEnd, -1, "", ""},
    {{Op::kOpen, "DEMO\\TQCIP.", 4}, code::kPermissionDenied, -1, "", "", /*held=*/true},
    {{Op::kOpen, "DEMO\\EMPLOYEE.IDX", 3}, code::kFileNotFound, -1, "", ""},
    {{Op::kList, "DEMO\\EMPLOYEE.FIL"}, code::kPathFileAccess, -1, "", ""},
    {{Op::kRead, "DEMO\\EMPLOYEE.FIL"}, code::kDiskFull, -1, "", ""},
    {{Op::kOpen, "DEMO\\PAYEE.fil"}, code::kBadFileMode, -1, "", ""},
    {{Op::kRead, "DEMO\\PAYEE.idx", 2}, code::kDiskFull, -1, "", ""},
    // trap armed again: the default-client file, the new files of the commit
    {{Op::kList, "DEFAULT.I1"}, code::kPathFileAccess, 3, "WRITEPAYEE", "Error  75"},
    {{Op::kOpen, ".DEFAULT.I1.DEMO.tqnew"}, code::kPathFileAccess, 3, "FindCustomerRecords", "Error  75"},
    {{Op::kWrite, "DEMO\\.CHECK.CTL.tqnew"}, code::kDiskFull, 3, "FindCustomerRecords", "Error  61"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EmptyCode, FailureInDemoMode, ::testing::ValuesIn(kDemoCases));

}  // namespace
}  // namespace tq::faults
