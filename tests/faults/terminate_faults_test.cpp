// The year-end removal of terminated employees fails while it builds the new pair of
// employee files or while it renames them into place: each failure leaves one of
// the states the removal promises, in which every employee is still kept under one
// of the names (the employee files, "oldemp" or "NEWEMP").
#include <gtest/gtest.h>

#include <cctype>

#include "platform/failure.h"
#include "tests/faults/expectations.h"

namespace tq::faults {
namespace {

constexpr std::size_t kEmployeeLength = 332;

// What a file of the employee set holds after the failure, named by the file of an
// undisturbed close that holds the same bytes: its "oldemp" pair is the pair as
// the employee update left it, its employee pair the new pair without the
// terminated employee.
struct Holds {
  std::string file;
  std::string as;    // empty: the file is not there
  int records = -1;  // only the first records of it (-1: all)
};

const std::string kUpdatedIndex = "oldemp.idx", kUpdatedFile = "oldemp.fil";
const std::string kNewIndex = "EMPLOYEE.IDX", kNewFile = "EMPLOYEE.FIL";

struct RemovalCase {
  std::string stage;
  Point point;  // fails with 61; an empty path: the new employee file fills the disk
  std::vector<Holds> files;
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
  *out << c.stage;
}

void expect_employee_files(const SampleClose& close, const std::vector<Holds>& files) {
  const Snapshot& reference = undisturbed(close.code).after;
  for (const Holds& holds : files) {
    if (holds.as.empty()) {
      EXPECT_FALSE(close.has(holds.file)) << holds.file << " is still there";
      continue;
    }
    ASSERT_TRUE(close.has(holds.file)) << holds.file << " is missing";
    Bytes expected = file_in(reference, close.code, holds.as);
    if (holds.records >= 0)
      expected.resize(static_cast<std::size_t>(holds.records) * kEmployeeLength);
    EXPECT_TRUE(close.file(holds.file) == expected) << holds.file << " does not hold " << holds.as;
  }
}

class FailureInTheRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(FailureInTheRemoval, LeavesEveryEmployeeUnderOneOfTheNames) {
  const RemovalCase& c = GetParam();
  SampleClose close("DEMO");
  if (c.point.path.empty()) {
    // the second kept employee no longer fits
    close.faults.disk_full_after(kEmployeeLength, "DEMO\\NEWEMP.FIL");
  } else {
    fail_at(close, "DEMO", c.point, code::kDiskFull);
  }
  close.run(4);
  expect_trap_message(close, 3, "inTerminateEmployees", "Error  61 -- Click OK to exit ");
  expect_employee_files(close, c.files);
  // Everything before the removal is complete.
  const Snapshot& reference = undisturbed("DEMO").after;
  for (const char* name : {"GLCOA", "GLTRAN", "GLTRAN.CTL", "CLIENT", "TQCIP", "PAYEE.FIL"}) {
    EXPECT_TRUE(close.file(name) == file_in(reference, "DEMO", name)) << name;
  }
  expect_backups_hold_before(close);
  expect_nothing_held(close);
}

const RemovalCase kRemovals[] = {
    {"writing the new files",
     {Op::kWrite, ""},
     {{"EMPLOYEE.IDX", kUpdatedIndex},
      {"EMPLOYEE.FIL", kUpdatedFile},
      {"NEWEMP.IDX", kNewIndex},
      {"NEWEMP.FIL", kNewFile, 1},
      {"oldemp.idx", ""},
      {"oldemp.fil", ""}}},
    {"renaming the employee index to oldemp.idx",
     {Op::kRename, "DEMO\\employee.idx"},
     {{"EMPLOYEE.IDX", kUpdatedIndex},
      {"EMPLOYEE.FIL", kUpdatedFile},
      {"NEWEMP.IDX", kNewIndex},
      {"NEWEMP.FIL", kNewFile},
      {"oldemp.idx", ""},
      {"oldemp.fil", ""}}},
    {"renaming the employee file to oldemp.fil",
     {Op::kRename, "DEMO\\employee.fil"},
     {{"EMPLOYEE.IDX", ""},
      {"oldemp.idx", kUpdatedIndex},
      {"EMPLOYEE.FIL", kUpdatedFile},
      {"NEWEMP.IDX", kNewIndex},
      {"NEWEMP.FIL", kNewFile},
      {"oldemp.fil", ""}}},
    {"renaming the new file into place",
     {Op::kRename, "DEMO\\NEWEMP.fil"},
     {{"EMPLOYEE.IDX", ""},
      {"EMPLOYEE.FIL", ""},
      {"oldemp.idx", kUpdatedIndex},
      {"oldemp.fil", kUpdatedFile},
      {"NEWEMP.IDX", kNewIndex},
      {"NEWEMP.FIL", kNewFile}}},
    {"renaming the new index into place",
     {Op::kRename, "DEMO\\NEWEMP.IDX"},
     {{"EMPLOYEE.IDX", ""},
      {"EMPLOYEE.FIL", kNewFile},
      {"NEWEMP.IDX", kNewIndex},
      {"NEWEMP.FIL", ""},
      {"oldemp.idx", kUpdatedIndex},
      {"oldemp.fil", kUpdatedFile}}},
};

INSTANTIATE_TEST_SUITE_P(Demo, FailureInTheRemoval, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) {
                           // "renaming the new file" -> "RenamingTheNewFile"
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
// index cannot take its name: the removal stops with the employee files untouched.
TEST(OldBackupHeldElsewhere, StopsTheRemovalBeforeAnyEmployeeFileIsRenamed) {
  SampleClose close("DEMO");
  close.dir.write_text("DEMO/oldemp.idx", "last year's index");
  close.dir.write_text("DEMO/oldemp.fil", "last year's file");
  // Held from the deletion on (the copy into "prior" has taken it before).
  close.faults.add({.operations = {Op::kRemove},
                    .path = "DEMO\\oldemp.idx",
                    .code = code::kPermissionDenied,
                    .times = 5,
                    .held = true});
  close.run(4);
  expect_trap_message(close, 3, "inTerminateEmployees", "Error  75 -- Click OK to exit ");
  EXPECT_EQ(close.faults.pauses(), 0);  // a name already taken is no lock to wait for
  expect_employee_files(close, {{"EMPLOYEE.IDX", kUpdatedIndex},
                                {"EMPLOYEE.FIL", kUpdatedFile},
                                {"NEWEMP.IDX", kNewIndex},
                                {"NEWEMP.FIL", kNewFile},
                                {"oldemp.fil", ""}});
  EXPECT_EQ(close.dir.read_text("DEMO/oldemp.idx"), "last year's index");
  expect_nothing_held(close);
}

}  // namespace
}  // namespace tq::faults
