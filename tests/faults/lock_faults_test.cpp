// A file held elsewhere for a while, at each place of a whole close where the
// close meets it on disk: the close waits for it, showing nothing, and ends with
// exactly the files of an undisturbed close. Every hold ends after a fixed number
// of attempts, so nothing waits forever. After about two seconds (40 pauses) the
// operator is shown the held file, and again every 40 pauses: OK waits on, Cancel
// gives the close up with nothing changed (before the commit record only; after
// it the close can only be finished, and OK is all the box offers).
#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/faults/expectations.h"
#include "tests/faults/held_file.h"

namespace tq::faults {
namespace {

constexpr const char* kHeldText =
    "Someone else is using or accessing these files -- press enter to try again \r\n";
constexpr int kPausesPerBox = 40;

struct LockCase {
  std::string sample;
  Point point;
  int attempts;  // how many attempts meet the lock before it is let go
};

void PrintTo(const LockCase& c, std::ostream* out) {
  *out << c.sample << ": " << c.point << " locked for " << c.attempts << " attempts";
}

void expect_undisturbed_close(const SampleClose& close) {
  expect_undisturbed_result(close, undisturbed(close.code));
  expect_nothing_held(close);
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
    // the data files, before and after the period backups (from then on in the
    // staged image, which opens the file on disk as the step opens it)
    {"DEMO", {Op::kOpen, "DEMO\\GLTRAN.CTL", 2}, 5},
    {"DEMO", {Op::kOpen, "DEMO\\GLCOA.", 2}, 2},
    {"DEMO", {Op::kOpen, "DEMO\\GLCOA.", 3}, 2},
    // the copy into "prior": the check control file from the image, the others
    // copied by the system
    {"DEMO", {Op::kOpen, "DEMO\\prior\\CHECK.CTL"}, 2},
    {"DEMO", {Op::kCopy, "DEMO\\GLCOA", 2}, 3},
    {"DEMO", {Op::kCopy, "DEMO\\EMPLOYEE.FIL"}, 2},
    // the client file opened again for the period completion
    {"DEMO", {Op::kOpen, "DEMO\\CLIENT.", 2}, 2},
    // the journal list and the cash-flow update opening the cash-flow file
    {"DEMO", {Op::kOpen, "DEMO\\TQCIP.", 4}, 3},
    {"DEMO", {Op::kOpen, "DEMO\\TQCIP.", 5}, 3},
    // payroll
    {"DEMO", {Op::kOpen, "DEMO\\EMPLOYEE.FIL"}, 2},
    {"DEMO", {Op::kOpen, "DEMO\\PAYEE.idx", 3}, 2},
    // the removal of terminated employees: the employee file opened again, and
    // before it is renamed the check that nobody holds it
    {"DEMO", {Op::kOpen, "DEMO\\EMPLOYEE.FIL", 3}, 2},
    {"DEMO", {Op::kOpen, "DEMO\\EMPLOYEE.FIL", 4}, 3},
    // the commit: a new file written, an original replaced, a file removed
    {"DEMO", {Op::kOpen, "DEMO\\.GLCOA.tqnew"}, 3},
    {"DEMO", {Op::kReplace, "DEMO\\.GLCOA.tqnew"}, 2},
    {"DEMO", {Op::kRemove, "DEMO\\note01.txt"}, 2},
    // other clients: a June year end with payroll, a spring month, 13 periods
    {"HARBR", {Op::kOpen, "HARBR\\EMPLOYEE.FIL"}, 2},
    {"HARBR", {Op::kOpen, "HARBR\\TQCIP.", 5}, 2},
    {"HARBR", {Op::kReplace, "HARBR\\.EMPLOYEE.FIL.tqnew"}, 3},
    {"MAPLE", {Op::kOpen, "MAPLE\\GLCOA.", 3}, 4},
    {"CEDAR", {Op::kCopy, "CEDAR\\GLTRAN", 2}, 2},
};

INSTANTIATE_TEST_SUITE_P(Samples, LockHeldByTheFaultLayer, ::testing::ValuesIn(kLocks));

// A hold longer than 40 attempts: the held-file box, once every 40 pauses.
struct LongLockCase {
  LockCase lock;
  std::string named;  // the file the box names
  std::string buttons;
};

void PrintTo(const LongLockCase& c, std::ostream* out) {
  PrintTo(c.lock, out);
}

// The requests of an undisturbed close, with `boxes` held-file boxes naming `named`
// after its screens.
void expect_held_file_boxes(const SampleClose& close, int boxes, const std::string& named,
                            const std::string& buttons) {
  const auto& reference = undisturbed(close.code).requests;
  ASSERT_EQ(close.requests.size(), reference.size() + static_cast<std::size_t>(boxes));
  constexpr std::size_t kScreens = 3;
  for (std::size_t i = 0; i < close.requests.size(); ++i) {
    const Request& request = close.requests[i];
    const bool box = i >= kScreens && i < kScreens + static_cast<std::size_t>(boxes);
    if (box) {
      EXPECT_EQ(request.title, reference.front().title) << "request " << i;
      EXPECT_EQ(request.text, kHeldText + named) << "request " << i;
      EXPECT_EQ(request.buttons, buttons) << "request " << i;
      continue;
    }
    const Request& expected = reference[i < kScreens ? i : i - static_cast<std::size_t>(boxes)];
    EXPECT_EQ(request.title, expected.title) << "request " << i;
    EXPECT_EQ(request.text, expected.text) << "request " << i;
  }
}

class LongLock : public ::testing::TestWithParam<LongLockCase> {};

TEST_P(LongLock, ShowsTheHeldFileEvery40PausesAndOKWaitsOn) {
  const LongLockCase& c = GetParam();
  SampleClose close(c.lock.sample);
  lock_at(close, c.lock.sample, c.lock.point, c.lock.attempts);
  const int boxes = c.lock.attempts / kPausesPerBox;
  close.run(4 + boxes);
  EXPECT_EQ(close.mismatch, "");
  EXPECT_TRUE(close.script_finished);
  EXPECT_EQ(close.faults.pauses(), c.lock.attempts);
  expect_held_file_boxes(close, boxes, c.named, c.buttons);
  EXPECT_EQ(outcome_words(close.outcome), "completed");
  EXPECT_EQ(differences(undisturbed(close.code).after, close.snapshot()),
            std::vector<std::string>{});
  expect_nothing_held(close);
}

const LongLockCase kLongLocks[] = {
    {{"DEMO", {Op::kCopy, "DEMO\\EMPLOYEE.FIL"}, 41}, "DEMO\\EMPLOYEE.FIL", "OKCancel"},
    {{"DEMO", {Op::kOpen, "DEMO\\EMPLOYEE.FIL", 4}, 85}, "DEMO\\employee.fil", "OKCancel"},
};

INSTANTIATE_TEST_SUITE_P(Demo, LongLock, ::testing::ValuesIn(kLongLocks));

// After the commit record there is nothing left to give up: OK alone, naming the
// file the commit replaces or removes.
const LongLockCase kLongLocksAfterTheCommitRecord[] = {
    {{"DEMO", {Op::kReplace, "DEMO\\.GLCOA.tqnew"}, 80}, "DEMO\\GLCOA", "OK"},
    {{"DEMO", {Op::kRemove, "DEMO\\note01.txt"}, 41}, "DEMO\\note01.txt", "OK"},
};

INSTANTIATE_TEST_SUITE_P(Committed, LongLock, ::testing::ValuesIn(kLongLocksAfterTheCommitRecord));

// Cancel in the held-file box gives the close up: nothing changed, no mark, no
// new file left, and the next close runs as if this one had never been.
class CancelledLock : public ::testing::TestWithParam<LongLockCase> {};

TEST_P(CancelledLock, LeavesTheClientAsItWas) {
  const LongLockCase& c = GetParam();
  const Undisturbed& reference = undisturbed(c.lock.sample);
  SampleClose close(c.lock.sample);
  lock_at(close, c.lock.sample, c.lock.point, c.lock.attempts);
  close.run_script(close.code, "OK\nOK\nOK\nCancel\n");
  EXPECT_EQ(close.mismatch, "");
  EXPECT_TRUE(close.script_finished);
  EXPECT_EQ(close.faults.pauses(), kPausesPerBox - 1);  // the box comes before the 40th pause
  ASSERT_EQ(close.requests.size(), 4u);
  EXPECT_EQ(close.last().text, kHeldText + c.named);
  EXPECT_EQ(close.last().buttons, c.buttons);
  EXPECT_EQ(outcome_words(close.outcome), "cancelled held-file");
  expect_only_the_restore_point_added(close, reference);
  expect_nothing_held(close);

  close.faults.clear();
  close.run(4);
  expect_undisturbed_close(close);
}

const LongLockCase kCancels[] = {
    // in the copy into "prior", after the first stage of the mark
    {{"DEMO", {Op::kCopy, "DEMO\\EMPLOYEE.FIL"}, 100}, "DEMO\\EMPLOYEE.FIL", "OKCancel"},
    // the removal of terminated employees renaming the employee file
    {{"DEMO", {Op::kOpen, "DEMO\\EMPLOYEE.FIL", 4}, 100}, "DEMO\\employee.fil", "OKCancel"},
    // with new files of the commit already written beside the old ones
    {{"DEMO", {Op::kOpen, "DEMO\\.GLCOA.tqnew"}, 100}, "DEMO\\GLCOA", "OKCancel"},
    {{"HARBR", {Op::kOpen, "HARBR\\.TQCIP.tqnew"}, 100}, "HARBR\\TQCIP", "OKCancel"},
};

INSTANTIATE_TEST_SUITE_P(Samples, CancelledLock, ::testing::ValuesIn(kCancels));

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

// The receivables step meets its program held by another with its own quiet
// handling: it does not wait, shows nothing, and the close completes without the
// invoice file.
TEST(LockInTheReceivablesStep, EndsTheStepQuietly) {
  SampleClose close("DEMO");
  lock_at(close, "DEMO", {Op::kOpen, "RECVIX.EXE"}, 2);
  close.run(4);
  EXPECT_EQ(close.faults.pauses(), 0);
  EXPECT_EQ(outcome_words(close.outcome), "completed");
  expect_undisturbed_messages(close, undisturbed("DEMO"));
  Snapshot expected = undisturbed("DEMO").after;
  expected.erase("DEMO/ARINVI.FIL");
  EXPECT_EQ(differences(expected, close.snapshot()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tq::faults
