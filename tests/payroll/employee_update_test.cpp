/*
 * Runs update_employees on real index and record files and checks the bytes it leaves, the close
 * log, the trace label and the terminated flag. A test writes EMPLOYEE.IDX and EMPLOYEE.FIL into
 * the client directory, sets dates and mode in the context, calls the update and reads the files
 * back. The index entries decide which records are updated, so several tests steer the update
 * through the record numbers. The last test needs no files: it feeds date pairs straight to
 * left_before.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "payroll/employee_file.h"
#include "payroll/payroll_close.h"
#include "tests/payroll/close_fixture.h"
#include "tests/payroll/payroll_records.h"

namespace tq::test {
namespace {

using Range = std::pair<std::size_t, std::size_t>;  // offset, width

// Bytes inside the ranges are zero afterwards, every other byte is as before.
void expect_only_cleared(const std::vector<std::uint8_t>& before,
                         const std::vector<std::uint8_t>& after,
                         const std::vector<Range>& cleared) {
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    bool in_cleared = false;
    // The ranges are half-open: {160, 5} covers bytes 160 to 164, and 165 already belongs to the
    // next range.
    for (const auto& [offset, width] : cleared) in_cleared |= i >= offset && i < offset + width;
    if (in_cleared) {
      EXPECT_EQ(after[i], 0) << "byte " << i;
    } else {
      EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
}

struct EmployeeFiles : CloseFixture {
  void write_employees(const std::vector<std::vector<std::uint8_t>>& records) {
    std::vector<std::vector<std::uint8_t>> entries;
    for (std::size_t n = 1; n <= records.size(); ++n) {
      // Record numbers count from 1, because 0 marks an entry that is not in use.
      entries.push_back(index_entry("E" + std::to_string(n), static_cast<std::int16_t>(n)));
    }
    write("EMPLOYEE.IDX", join(entries));
    write("EMPLOYEE.FIL", join(records));
  }
};

struct ClearingCase {
  const char* name;
  bool clear_qtd, clear_ytd;
  std::vector<Range> cleared;
};

// Each group is a single amount of 5 bytes and a run of nine (45 bytes). The groups interleave,
// with singles at 160, 165 and 170 and runs at 187, 232 and 277, so a wrong offset or width would
// clear bytes of a neighbouring group.
const Range kCurrent[] = {{160, 5}, {187, 45}};
const Range kQuarter[] = {{165, 5}, {232, 45}};
const Range kYear[] = {{170, 5}, {277, 45}};

std::vector<Range> ranges(std::initializer_list<std::span<const Range>> groups) {
  std::vector<Range> all;
  for (auto group : groups) all.insert(all.end(), group.begin(), group.end());
  return all;
}

TEST(EmployeeUpdate, ClearsOnlyTheGroupsTheFlagsAskFor) {
  // The last case pins down that the year-to-date flag alone clears the quarter as well.
  const std::vector<ClearingCase> cases = {
      {"ordinary month", false, false, ranges({kCurrent})},
      {"quarter end", true, false, ranges({kCurrent, kQuarter})},
      {"year end", true, true, ranges({kCurrent, kQuarter, kYear})},
      {"year-to-date alone", false, true, ranges({kCurrent, kQuarter, kYear})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh fixture, since the log is compared as a whole and must hold the line
    // of one update only.
    EmployeeFiles f;
    f.write_employees({employee_record(1), employee_record(2)});
    const auto before = f.read("EMPLOYEE.FIL");
    f.ctx.dates.clear_qtd = c.clear_qtd;
    f.ctx.dates.clear_ytd = c.clear_ytd;

    update_employees(f.ctx);

    const auto after = f.read("EMPLOYEE.FIL");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t n = 1; n <= 2; ++n) {
      expect_only_cleared(record_of(before, n, 332), record_of(after, n, 332), c.cleared);
    }
    EXPECT_EQ(f.ctx.close_log, "UPDATED EMPLOYEE FILE\r\n");
    // The employee update closes its two files itself, so no close_all is needed here.
    EXPECT_FALSE(f.ctx.is_open(1) || f.ctx.is_open(2));
  }
}

TEST(EmployeeUpdate, KeptAmountsAreDecodedAndEncodedAgainButKeptSinglesAreNot) {
  EmployeeFiles f;
  auto record = employee_record(1);
  // Year-to-date amount 1 with a hundredths byte of 150 (reads as 13.50).
  const std::uint8_t odd[] = {0x0C, 0, 0, 0, 150};
  std::copy(std::begin(odd), std::end(odd), record.begin() + employee::kYear.offset);
  f.write_employees({record});

  update_employees(f.ctx);

  const auto after = f.read("EMPLOYEE.FIL");
  // A count of 1 narrows the run to its first amount. Its bytes are the whole units, low byte
  // first, then the hundredths: 12 + 150/100 = 13.50 comes back as 13 and 50.
  const auto first_year_amount = field_bytes(after, PackedField{employee::kYear.offset, 1});
  const std::vector<std::uint8_t> amount(first_year_amount.begin(), first_year_amount.end());
  EXPECT_EQ(amount, (std::vector<std::uint8_t>{0x0D, 0, 0, 0, 50}));
  // The year-to-date single keeps its bytes, hundredths byte 200 included.
  EXPECT_TRUE(std::equal(after.begin() + 170, after.begin() + 175, record.begin() + 170));
}

TEST(EmployeeUpdate, PassesOverUnusedEntriesAndGrowsTheFileForOnePastTheEnd) {
  EmployeeFiles f;
  const auto first = employee_record(1), second = employee_record(2);
  // Two records are on file, but E4 points at record 4: the file grows to 4 x 332 = 1328 bytes,
  // with zeros in records 3 and 4. E2 has record number 0, so record 2 stays as it was.
  f.write("EMPLOYEE.IDX", join({index_entry("E1", 1), index_entry("E2", 0), index_entry("E4", 4)}));
  f.write("EMPLOYEE.FIL", join({first, second}));

  update_employees(f.ctx);

  const auto after = f.read("EMPLOYEE.FIL");
  ASSERT_EQ(after.size(), 4u * 332);
  EXPECT_EQ(record_of(after, 2, 332), second);  // no entry in use points at it
  EXPECT_NE(record_of(after, 1, 332), first);
  EXPECT_EQ(record_of(after, 3, 332), std::vector<std::uint8_t>(332, 0));
  EXPECT_EQ(record_of(after, 4, 332), std::vector<std::uint8_t>(332, 0));
}

TEST(EmployeeUpdate, NegativeRecordNumberGoesToTheTrap) {
  EmployeeFiles f;
  // -3 lies in the entry as 0xFFFD and has to be read as a signed number to be refused. The trace
  // label shows that the update was still reading when it failed.
  f.write("EMPLOYEE.IDX", index_entry("E1", -3));
  f.write("EMPLOYEE.FIL", employee_record(1));
  try {
    update_employees(f.ctx);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::kBadRecordNumber);
  }
  EXPECT_EQ(f.lib.trace_label, "READEMPLOYEES");
  EXPECT_EQ(f.read("EMPLOYEE.FIL"), employee_record(1));
}

// A kept amount too large to be stored again (whole units 2147483647 and a
// hundredths byte of 100) fails like any statement: the armed trap reports it, and
// in a demo close, where the trap is off, it is passed over and the update goes on.
TEST(EmployeeUpdate, AnAmountTooLargeToStoreStopsTheUpdateOnlyWhileTheTrapIsArmed) {
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo mode, trap off" : "trap armed");
    EmployeeFiles f;
    auto record = employee_record(1);
    // 2147483647 + 100/100 = 2147483648, one more than a signed 32-bit number holds.
    const std::uint8_t too_large[] = {0xFF, 0xFF, 0xFF, 0x7F, 100};
    std::copy(std::begin(too_large), std::end(too_large), record.begin() + employee::kYear.offset);
    f.write_employees({record});
    if (demo) {
      f.lib.demo_mode = true;
      f.ctx.disarm_trap();
    }
    try {
      update_employees(f.ctx);
      // Reached only when nothing was thrown, which is right for the demo round alone; the handler
      // checks the reverse.
      EXPECT_TRUE(demo) << "no failure";
      EXPECT_EQ(f.ctx.close_log, "UPDATED EMPLOYEE FILE\r\n");
    } catch (const Failure& failure) {
      EXPECT_FALSE(demo) << "failure " << failure.code();
      EXPECT_EQ(failure.code(), code::kOverflow);
      EXPECT_EQ(f.lib.trace_label, "WRITEEMPLOYEES");
    }
    f.ctx.close_all();
    EXPECT_EQ(f.read("EMPLOYEE.FIL"), record);
  }
}

TEST(EmployeeUpdate, DemoModeChangesNothingButLogs) {
  EmployeeFiles f;
  f.write_employees({employee_record(1), employee_record(2, "010199")});
  const auto before = f.read("EMPLOYEE.FIL");
  f.lib.demo_mode = true;
  // Both clearings and a termination in January 99, before January 00, give the update something
  // to do, so unchanged bytes are owed to demo mode.
  f.ctx.dates.clear_qtd = f.ctx.dates.clear_ytd = true;
  f.ctx.dates.new_processing_date = "013100";

  update_employees(f.ctx);

  EXPECT_EQ(f.read("EMPLOYEE.FIL"), before);
  EXPECT_EQ(f.ctx.close_log, "UPDATED EMPLOYEE FILE\r\n");
  EXPECT_TRUE(f.ctx.payroll.terminated_employee);  // the test runs all the same
}

TEST(EmployeeUpdate, ClientWithoutPayrollGetsEmptyFiles) {
  EmployeeFiles f;
  update_employees(f.ctx);
  // read throws for a missing file, so an empty result also proves that the update created it.
  EXPECT_TRUE(f.read("EMPLOYEE.IDX").empty());
  EXPECT_TRUE(f.read("EMPLOYEE.FIL").empty());
  EXPECT_EQ(f.ctx.close_log, "UPDATED EMPLOYEE FILE\r\n");
}

TEST(EmployeeUpdate, SetsTheTerminatedFlagOnlyForAnEarlierMonth) {
  // February 02 against itself compares 26 with 26, so the flag stays off; January 02 gives 12 x 2
  // + 1 = 25, below 26, and sets it.
  for (const auto& [termination, expected] :
       std::vector<std::pair<std::string, bool>>{{"022802", false}, {"013102", true}}) {
    EmployeeFiles f;
    f.write_employees({employee_record(1), employee_record(2, termination)});
    f.ctx.dates.new_processing_date = "022802";
    update_employees(f.ctx);
    EXPECT_EQ(f.ctx.payroll.terminated_employee, expected) << termination;
  }
}

struct TerminationCase {
  const char* termination;
  const char* new_date;
  bool left;
};

TEST(TerminationTest, TwoDigitYearRules) {
  // Six NUL characters need a std::string: through the const char* of TerminationCase they would
  // end at the first one and arrive as an empty text.
  const std::string nuls(6, '\0');
  // Dates are MMDDYY, compared as 12 x year + month: 123102 against 013103 is 36 against 37, so
  // the employee has left.
  const std::vector<TerminationCase> cases = {
      {"011502", "022802", true},   // January 02 before February 02
      {"020102", "022802", false},  // the month of the new date stays
      {"031502", "022802", false},  // later
      {"121599", "022802", false},  // 12 x 99 + 12 is not below 12 x 2 + 2
      {"061599", "013100", true},   // the turn of the century
      {"123199", "013100", true},  {"061500", "073100", false},  // year 00 counts as no date
      {"001502", "022803", false},                               // month 00 counts as no date
      {"      ", "022803", false}, {"113002", "123102", true},  {"123102", "013103", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(left_before(c.termination, c.new_date), c.left)
        << c.termination << " against " << c.new_date;
  }
  EXPECT_FALSE(left_before(nuls, "022803"));
}

}  // namespace
}  // namespace tq::test
