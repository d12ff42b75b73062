// The year-end removal of terminated employees fails. It builds the new pair of
// employee files and renames the pairs among the employee files, "oldemp" and
// "NEWEMP" in the staged image, so every employee is kept under one of the names
// in the strongest way: whatever fails on the way, every file of the client is as
// it was before the close, and the next close gives the result of an undisturbed
// one. What still reaches the disk there: the employee files opened as the steps
// open them, the first look at each name, and the check, before a file is renamed
// or deleted, that no other program holds it.
#include <gtest/gtest.h>

#include <cctype>

#include "platform/failure.h"
#include "tests/faults/expectations.h"

namespace tq::faults {
namespace {

constexpr const char* kRemoval = "inTerminateEmployees";

struct RemovalCase {
  std::string stage;
  Point point;           // fails with 75
  bool reported = true;  // false: the removal passes it over and the close completes
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
  *out << c.stage << " (" << c.point << ")";
}

class FailureInTheRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(FailureInTheRemoval, LeavesTheClientAsItWasAndTheNextCloseUndisturbed) {
  const RemovalCase& c = GetParam();
  const Undisturbed& reference = undisturbed("DEMO");
  SampleClose close("DEMO");
  fail_at(close, "DEMO", c.point, code::kPathFileAccess);
  close.run(4);
  expect_nothing_held(close);
  if (!c.reported) {
    expect_undisturbed_result(close, reference);
    return;
  }
  expect_trap_message(close, 3, kRemoval,
                      std::string("Error  75 -- Click OK to exit ") + kBooksNotChanged);
  EXPECT_EQ(outcome_words(close.outcome), std::string("error unchanged 75 ") + kRemoval);
  expect_only_the_restore_point_added(close, reference);
  expect_backups_hold_before(close);
  expect_prior_holds_before(close);

  close.faults.clear();
  close.run(4);
  expect_undisturbed_result(close, reference);
}

// The removal opens the employee pair again after the payee update (the fifth
// and third opens of their names in a close of DEMO), makes the new pair, deletes
// any old "oldemp" pair and renames the employee pair to "oldemp" (each rename
// first opens the file it moves) and the new pair to the employee names.
const RemovalCase kRemovals[] = {
    {"opening the employee index", {Op::kOpen, "DEMO\\EMPLOYEE.IDX", 5}},
    {"opening the employee file", {Op::kOpen, "DEMO\\EMPLOYEE.FIL", 3}},
    {"the first look at the new index", {Op::kList, "DEMO\\NEWEMP.IDX"}},
    {"the first look at the new file", {Op::kList, "DEMO\\NEWEMP.FIL"}},
    {"renaming the employee index: the file held?", {Op::kOpen, "DEMO\\EMPLOYEE.IDX", 6}},
    {"renaming the employee index: the name it takes", {Op::kList, "DEMO\\oldemp.idx", 2}},
    {"renaming the employee file: the file held?", {Op::kOpen, "DEMO\\EMPLOYEE.FIL", 4}},
    {"renaming the employee file: the name it takes", {Op::kList, "DEMO\\oldemp.fil", 2}},
    // deleting an old pair is done where it can be: with none there, nothing is lost
    {"looking for an old backup index", {Op::kList, "DEMO\\oldemp.idx"}, /*reported=*/false},
};

INSTANTIATE_TEST_SUITE_P(Demo, FailureInTheRemoval, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) {
                           // "the first look at the new index" -> "TheFirstLookAtTheNewIndex"
                           std::string name;
                           bool start = true;
                           for (const char ch : info.param.stage) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) {
                               start = true;
                             } else {
                               name += start ? static_cast<char>(std::toupper(ch)) : ch;
                               start = false;
                             }
                           }
                           return name;
                         });

// An old backup index that another program holds cannot be deleted, so the employee
// index cannot take its name: the removal stops, and with it the close, before any
// file is changed; the old pair is still there, the old file not deleted either.
TEST(OldBackupHeldElsewhere, StopsTheCloseWithEveryFileAsItWas) {
  const auto with_old_pair = [](SampleClose& close) {
    close.dir.write_text("DEMO/oldemp.idx", "last year's index");
    close.dir.write_text("DEMO/oldemp.fil", "last year's file");
    close.before = close.snapshot();
  };
  SampleClose close("DEMO");
  with_old_pair(close);
  // Held from the deletion on (the copy into "prior" has taken it before): the
  // check that nobody holds it, before it is deleted, is its only open.
  close.faults.add({.operations = {Op::kOpen},
                    .path = "DEMO\\oldemp.idx",
                    .code = code::kPermissionDenied,
                    .times = 5,
                    .held = true});
  close.run(4);
  expect_trap_message(close, 3, kRemoval,
                      std::string("Error  75 -- Click OK to exit ") + kBooksNotChanged);
  EXPECT_EQ(close.faults.pauses(), 0);  // a name already taken is no lock to wait for
  expect_only_the_restore_point_added(close, undisturbed("DEMO"));
  expect_prior_holds_before(close);
  expect_nothing_held(close);

  // The hold let go, the close runs as on a client that was never disturbed.
  SampleClose undisturbed_close("DEMO");
  with_old_pair(undisturbed_close);
  undisturbed_close.run(4);
  ASSERT_EQ(outcome_words(undisturbed_close.outcome), "completed");
  close.faults.clear();
  close.run(4);
  EXPECT_EQ(outcome_words(close.outcome), "completed");
  EXPECT_EQ(differences(undisturbed_close.snapshot(), close.snapshot()),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace tq::faults
