/*
 * Runs terminate_employees on real files and checks the pairs it leaves. The step puts the
 * employees who stay into NEWEMP files under new record numbers, then swaps by renaming: the
 * current pair becomes oldemp and the new pair takes its place. YearEnd sets up a client for which
 * the conditions of the removal hold, and the tests vary it from there. FailingRename stands
 * between the step and the disk and breaks the swap at a chosen rename.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll/employee_file.h"
#include "payroll/payroll_close.h"
#include "platform/forwarding_file_system.h"
#include "platform/linux/linux_file_system.h"
#include "tests/payroll/close_fixture.h"
#include "tests/payroll/payroll_records.h"

namespace tq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Forwards every call to the client's files (`real`, set once the fixture exists);
// the rename numbered fail_rename (from 1) fails with code 75. Pauses do not sleep.
class FailingRename : public ForwardingFileSystem {
 public:
  // The base class is handed `real` before that member is constructed, so its constructor may keep
  // the reference but must not call through it.
  explicit FailingRename(int fail_rename) : ForwardingFileSystem(real), fail_rename_(fail_rename) {}

  LinuxFileSystem real;

  void rename(const std::string& from, const std::string& to) override {
    // Throwing before the call is forwarded means that a failing rename moves nothing. The count
    // runs on, so exactly one attempt fails.
    if (++renames_ == fail_rename_) throw Failure(code::kPathFileAccess);
    ForwardingFileSystem::rename(from, to);
  }
  void pause_before_retry() override {}

 private:
  int fail_rename_;
  int renames_ = 0;
};

const char* kNewDate = "013124";  // year end closed, January 24 begins

// Three employees (the second left in November 23) behind an index whose second
// entry is not in use; the year-end flags and the employee update's flag are on.
struct YearEnd {
  explicit YearEnd(FileSystem* files = nullptr) : f(files) {
    // The unused entry puts E2 and E3 one place further down than their record numbers, so a
    // mix-up of entry position and record number would show.
    index = join({index_entry("E1", 1), index_entry("UNUSED", 0), index_entry("E2", 2),
                  index_entry("E3", 3)});
    // Against January 24 (12 x 24 + 1 = 289), November 23 gives 287 and has left; January 24
    // itself is not earlier, so E3 stays.
    records =
        join({employee_record(1), employee_record(2, "113023"), employee_record(3, "013124")});
    f.write("EMPLOYEE.IDX", index);
    f.write("EMPLOYEE.FIL", records);
    f.ctx.dates.clear_qtd = f.ctx.dates.clear_ytd = true;
    f.ctx.dates.new_processing_date = kNewDate;
    // Set by hand, because the employee update that normally finds the terminated employee does
    // not run here.
    f.ctx.payroll.terminated_employee = true;
  }
  CloseFixture f;
  Bytes index, records;
};

TEST(TerminateEmployees, RemovesTheTerminatedAndKeepsThePreviousPairAsOldemp) {
  YearEnd y;
  // A backup pair is already there, so the swap has to replace it instead of failing on the
  // existing names.
  y.f.write("oldemp.idx", index_entry("LAST", 1));  // last year's backup
  y.f.write("oldemp.fil", employee_record(9));

  terminate_employees(y.f.ctx);

  EXPECT_EQ(y.f.read("employee.idx"), join({index_entry("E1", 1), index_entry("E3", 2)}));
  EXPECT_EQ(y.f.read("employee.fil"), join({employee_record(1), employee_record(3, "013124")}));
  EXPECT_EQ(y.f.read("oldemp.idx"), y.index);
  EXPECT_EQ(y.f.read("oldemp.fil"), y.records);
  EXPECT_FALSE(y.f.exists("NEWEMP.IDX") || y.f.exists("NEWEMP.FIL"));
  EXPECT_FALSE(y.f.ctx.payroll.terminated_employee);
  EXPECT_EQ(y.f.lib.trace_label, "ENDOF Terminate Employees");
}

TEST(TerminateEmployees, EmptiesNewFilesLeftByAnInterruptedRun) {
  YearEnd y;
  // Three leftover entries and records against two that stay: without emptying the files first,
  // the third would survive behind the new ones.
  y.f.write("NEWEMP.IDX", join({index_entry("S1", 1), index_entry("S2", 2), index_entry("S3", 3)}));
  y.f.write("NEWEMP.FIL", join({employee_record(7), employee_record(8), employee_record(9)}));

  terminate_employees(y.f.ctx);

  EXPECT_EQ(y.f.read("employee.idx"), join({index_entry("E1", 1), index_entry("E3", 2)}));
  EXPECT_EQ(y.f.read("employee.fil"), join({employee_record(1), employee_record(3, "013124")}));
}

TEST(TerminateEmployees, EveryEmployeeTerminatedReplacesNothing) {
  // With nobody left to keep, the swap does not take place: the current pair stays under its
  // names, no backup appears, and the NEWEMP files remain behind, empty.
  CloseFixture f;
  const Bytes index = join({index_entry("E1", 1), index_entry("E2", 2)});
  const Bytes records = join({employee_record(1, "063023"), employee_record(2, "113023")});
  f.write("EMPLOYEE.IDX", index);
  f.write("EMPLOYEE.FIL", records);
  f.ctx.dates.clear_ytd = true;
  f.ctx.dates.new_processing_date = kNewDate;
  f.ctx.payroll.terminated_employee = true;

  terminate_employees(f.ctx);

  EXPECT_EQ(f.read("EMPLOYEE.IDX"), index);
  EXPECT_EQ(f.read("EMPLOYEE.FIL"), records);
  EXPECT_TRUE(f.read("NEWEMP.IDX").empty());
  EXPECT_TRUE(f.read("NEWEMP.FIL").empty());
  EXPECT_FALSE(f.exists("oldemp.idx"));
}

TEST(TerminateEmployees, RunsOnlyAtAYearEndWithATerminatedEmployee) {
  struct Case {
    const char* name;
    bool clear_ytd, terminated, demo;
  };
  // Each case breaks one of the three conditions and keeps the other two. The closing trace label
  // is set even when the step has nothing to do.
  for (const Case& c :
       {Case{"no year-to-date clearing", false, true, false},
        Case{"nobody terminated", true, false, false}, Case{"demo mode", true, true, true}}) {
    SCOPED_TRACE(c.name);
    YearEnd y;
    y.f.ctx.dates.clear_ytd = c.clear_ytd;
    y.f.ctx.payroll.terminated_employee = c.terminated;
    y.f.lib.demo_mode = c.demo;
    terminate_employees(y.f.ctx);
    EXPECT_EQ(y.f.read("EMPLOYEE.IDX"), y.index);
    EXPECT_EQ(y.f.read("EMPLOYEE.FIL"), y.records);
    EXPECT_FALSE(y.f.exists("NEWEMP.IDX") || y.f.exists("oldemp.idx"));
    EXPECT_EQ(y.f.lib.trace_label, "ENDOF Terminate Employees");
  }
}

// What each failing rename leaves: every employee is still under one of the names.
TEST(TerminateEmployees, AFailingRenameLeavesAKnownState) {
  const Bytes new_index = join({index_entry("E1", 1), index_entry("E3", 2)});
  const Bytes new_records = join({employee_record(1), employee_record(3, "013124")});
  struct Case {
    int failing_rename;
    const char* employee_idx;  // which contents lie under each name ("" = missing)
    const char* employee_fil;
    const char* newemp_idx;
    const char* newemp_fil;
  };
  // The rows show the order of the renames: index to oldemp, records to oldemp, new records into
  // place, new index last. When the fourth fails, the new records are in place while their index
  // still waits as NEWEMP.IDX.
  const Case cases[] = {
      {1, "old", "old", "new", "new"},
      {2, "", "old", "new", "new"},
      {3, "", "", "new", "new"},
      {4, "", "new", "new", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing_rename);
    // Declared before the fixture that refers to it, so it is destroyed after it.
    FailingRename failing(c.failing_rename);
    YearEnd y(&failing);
    // The directory is known only once the fixture exists. Setting up the files before this point
    // does no harm, because the fixture writes them through its directory and not through
    // `failing`.
    failing.real = y.f.files;

    try {
      terminate_employees(y.f.ctx);
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), code::kPathFileAccess);
    }
    EXPECT_EQ(y.f.lib.trace_label, "inTerminateEmployees");

    // ASSERT_TRUE leaves only this lambda, so the remaining names are still checked after a
    // missing file.
    auto expect_file = [&](const std::string& name, std::string_view which, const Bytes& old_bytes,
                           const Bytes& new_bytes) {
      if (which.empty()) {
        EXPECT_FALSE(y.f.exists(name)) << name;
      } else {
        ASSERT_TRUE(y.f.exists(name)) << name;
        EXPECT_EQ(y.f.read(name), which == "old" ? old_bytes : new_bytes) << name;
      }
    };
    expect_file("EMPLOYEE.IDX", c.employee_idx, y.index, new_index);
    expect_file("EMPLOYEE.FIL", c.employee_fil, y.records, new_records);
    expect_file("NEWEMP.IDX", c.newemp_idx, y.index, new_index);
    expect_file("NEWEMP.FIL", c.newemp_fil, y.records, new_records);
  }
}

}  // namespace
}  // namespace tq::test
