// Demo mode (an empty client code): from the copy into "prior" to the end of the
// payroll updates the error trap is off, so a failure there is passed over and the
// close completes as usual, writing nothing. Before that point, and after the trap
// is armed again, a failure is reported as in any close.
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/faults/expectations.h"

namespace tq::faults {
namespace {

struct DemoCase {
  Point point;
  int code;
  int screens;       // requests shown before the trap's message; -1: the close completes
  std::string trap;  // the trap's title and text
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
    expect_undisturbed_messages(close, reference);
    EXPECT_EQ(close.faults.pauses(), 0);  // not even a lock is waited for
    EXPECT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
  } else {
    expect_trap_message(close, c.screens, c.trap, c.text + " -- Click OK to exit ");
  }
  // Demo mode changes no file of the client that was there before.
  expect_files_as_before(close);
}

// clang-format off
const DemoCase kDemoCases[] = {
    // trap armed: the data files and the check control reset
    {{Op::kRead, "DEMO\\GLTRAN.CTL", 2}, code::kReadPastEnd, 1, "Open_files", "File: DEMO\\GLTRAN.CTL"},
    {{Op::kWrite, "DEMO\\CHECK.CTL"}, code::kDiskFull, 3, "Open_files", "Error  61"},
    // trap off: ledger, cash flow, employees and payees
    {{Op::kRead, "DEMO\\GLTRAN", 2}, code::kReadPastEnd, -1, "", ""},
    {{Op::kRead, "DEMO\\COA.NDX", 4}, code::kDiskFull, -1, "", ""},
    {{Op::kRead, "DEMO\\GLCOA.", 2}, code::kDiskFull, -1, "", ""},
    {{Op::kRead, "DEMO\\GLTRAN", 23}, code::kDiskFull, -1, "", ""},
    {{Op::kOpen, "DEMO\\GLTRAN.CTL", 5}, code::kFileNotFound, -1, "", ""},
    {{Op::kOpen, "DEMO\\CLIENT.", 2}, code::kFileNotFound, -1, "", ""},
    {{Op::kOpen, "DEMO\\TQCIP.", 4}, code::kPermissionDenied, -1, "", "", /*held=*/true},
    {{Op::kRead, "DEMO\\TQCIP.", 3}, code::kDiskFull, -1, "", ""},
    {{Op::kOpen, "DEMO\\EMPLOYEE.IDX", 3}, code::kFileNotFound, -1, "", ""},
    {{Op::kRead, "DEMO\\EMPLOYEE.FIL"}, code::kDiskFull, -1, "", ""},
    {{Op::kOpen, "DEMO\\PAYEE.fil"}, code::kBadFileMode, -1, "", ""},
    {{Op::kRead, "DEMO\\PAYEE.idx", 3}, code::kDiskFull, -1, "", ""},
    // trap armed again: the default-client file
    {{Op::kOpen, "DEFAULT.I1"}, code::kPathFileAccess, 3, "WRITEPAYEE", "Error  75"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EmptyCode, FailureInDemoMode, ::testing::ValuesIn(kDemoCases));

}  // namespace
}  // namespace tq::faults
