// A file held elsewhere for a while, at each place of a whole close: the close
// waits for it, showing nothing, and ends with exactly the files of an undisturbed
// close. Every hold ends after a fixed number of attempts, so nothing waits forever.
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/faults/expectations.h"
#include "tests/faults/held_file.h"

namespace tq::faults {
namespace {

struct LockCase {
  std::string sample;
  Point point;
  int attempts;  // how many attempts meet the lock before it is let go
};

void PrintTo(const LockCase& c, std::ostream* out) {
  *out << c.sample << ": " << c.point << " locked for " << c.attempts << " attempts";
}

void expect_undisturbed_close(const SampleClose& close) {
  const Undisturbed& reference = undisturbed(close.code);
  expect_undisturbed_messages(close, reference);
  expect_nothing_held(close);
  EXPECT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
}

class LockHeldByTheFaultLayer : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockHeldByTheFaultLayer, IsWaitedOutAndTheCloseCompletesAsUndisturbed) {
  const LockCase& c = GetParam();
  SampleClose close(c.sample);
  lock_at(close, c.sample, c.point, c.attempts);
  close.run(4);
  EXPECT_EQ(close.faults.pauses(), c.attempts);  // one pause before each new attempt
  expect_undisturbed_close(close);
}

const LockCase kLocks[] = {
    // initialisation: the client file and the payroll counts
    {"DEMO", {Op::kOpen, "DEMO\\CLIENT."}, 3},
    {"DEMO", {Op::kOpen, "DEMO\\EMPLOYEE.idx", 2}, 2},
    // the look at the books, which only reads
    {"DEMO", {Op::kOpen, "DEMO\\COA.NDX"}, 2},
    // the data files, before and after the period backups
    {"DEMO", {Op::kOpen, "DEMO\\GLTRAN.CTL", 2}, 5},
    {"DEMO", {Op::kOpen, "DEMO\\GLCOA.", 2}, 2},
    // check control reset and the copy into "prior"
    {"DEMO", {Op::kOpen, "DEMO\\CHECK.CTL"}, 2},
    {"DEMO", {Op::kCopy, "DEMO\\GLCOA", 2}, 3},
    {"DEMO", {Op::kCopy, "DEMO\\EMPLOYEE.FIL"}, 2},
    // the client record rewrite of the period completion
    {"DEMO", {Op::kOpen, "DEMO\\CLIENT.", 2}, 2},
    // the opening at the start of the cash-flow update, which then holds the files
    // through all its lines
    {"DEMO", {Op::kOpen, "DEMO\\TQCIP.", 4}, 3},
    // payroll
    {"DEMO", {Op::kOpen, "DEMO\\EMPLOYEE.FIL"}, 2},
    {"DEMO", {Op::kOpen, "DEMO\\PAYEE.idx", 3}, 2},
    {"DEMO", {Op::kOpen, "DEMO\\NEWEMP.FIL"}, 2},
    {"DEMO", {Op::kRename, "DEMO\\employee.fil"}, 3},
    {"DEMO", {Op::kRename, "DEMO\\NEWEMP.IDX"}, 1},
    // other clients: a June year end with payroll, a spring month, 13 periods
    {"HARBR", {Op::kOpen, "HARBR\\EMPLOYEE.FIL"}, 2},
    {"HARBR", {Op::kOpen, "HARBR\\TQCIP.", 4}, 2},
    {"MAPLE", {Op::kOpen, "MAPLE\\GLCOA.", 3}, 4},
    {"CEDAR", {Op::kCopy, "CEDAR\\GLTRAN", 2}, 2},
};

INSTANTIATE_TEST_SUITE_P(Samples, LockHeldByTheFaultLayer, ::testing::ValuesIn(kLocks));

class LockHeldByASecondOpener : public ::testing::TestWithParam<const char*> {};

// The file is met first by the initialisation (CLIENT), the data files (GLTRAN.CTL,
// GLCOA), the copy into "prior" (EMPLOYEE.FIL and note01.txt as sources, a stale
// prior/GLCOA from an earlier close as the target, which the clearing of "prior"
// could not delete either) or the payroll counts (PAYEE.IDX).
TEST_P(LockHeldByASecondOpener, IsWaitedOutAndTheCloseCompletesAsUndisturbed) {
  SampleClose close("DEMO");
  const std::string name = GetParam();
  if (name == "prior/GLCOA") close.dir.write_text("DEMO/prior/GLCOA", "stale copy");
  HeldFile files(close.real, "DEMO\\" + name, 3);
  close.run("DEMO", 4, &files);
  EXPECT_EQ(files.pauses(), 3);
  expect_undisturbed_close(close);
}

INSTANTIATE_TEST_SUITE_P(Demo, LockHeldByASecondOpener,
                         ::testing::Values("CLIENT", "GLTRAN.CTL", "GLCOA", "EMPLOYEE.FIL",
                                           "note01.txt", "prior/GLCOA", "PAYEE.IDX"));

// The receivables step meets a locked invoice file with its own quiet handling: it
// does not wait, shows nothing, and the close completes without the invoice file.
TEST(LockInTheReceivablesStep, EndsTheStepQuietly) {
  SampleClose close("DEMO");
  lock_at(close, "DEMO", {Op::kOpen, "DEMO\\arinvi.fil"}, 2);
  close.run(4);
  EXPECT_EQ(close.faults.pauses(), 0);
  expect_undisturbed_messages(close, undisturbed("DEMO"));
  Snapshot expected = undisturbed("DEMO").after;
  expected.erase("DEMO/ARINVI.FIL");
  EXPECT_EQ(differences(expected, close.snapshot()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tq::faults
