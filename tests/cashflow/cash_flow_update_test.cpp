/*
 * Runs update_cip over small CIP.NDX and TQCIP files and checks the records it leaves, the close
 * log, the trace label and the failures it raises. A test sets the period values through the
 * CashFlowFiles constructor, encodes lines with cash_flow_line, stores them with write_lines and
 * then calls the update. history_of decodes the result, so amounts are compared as numbers while
 * untouched records are compared byte for byte. Histories are indexed from 1, and slot 0 of the
 * array does not go into the record.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ledger/cash_flow_update.h"
#include "records/cash_flow_record.h"
#include "records/fields.h"
#include "records/journal_control.h"
#include "tests/payroll/close_fixture.h"

namespace tq::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using History = std::array<double, 15>;  // entries 1..14

// Skips history[0] when copying, so entry 1 lands at position 0 of the record's own history and
// entry 14 at position 13. Callers can then use the entry numbers directly.
Bytes cash_flow_line(const std::string& account, const std::string& description,
                     const std::string& type_codes, std::array<double, 3> current,
                     const History& history) {
  CashFlowRecord record{account, description, type_codes, current, {}};
  std::copy(history.begin() + 1, history.end(), record.history.begin());
  return cash_flow::encode(record);
}

// Reverses the shift made in cash_flow_line: decoded position 0 comes back as entry 1, and slot 0
// stays zero.
History history_of(const Bytes& record) {
  History history{};
  const CashFlowRecord decoded = cash_flow::decode(record);
  std::copy(decoded.history.begin(), decoded.history.end(), history.begin() + 1);
  return history;
}

// Entry i holds 100 i + 0.5; a 12-period line keeps entry 14 at zero.
History sample_history(int periods) {
  History history{};
  for (int i = 1; i <= 14; ++i) history[i] = 100.0 * i + 0.5;
  if (periods == 12) history[14] = 0;
  return history;
}

// The middle amount is large on purpose for the checks: added to entry 1 it would give far more
// than the expected 114.25, so using it by mistake shows at once.
constexpr std::array<double, 3> kCurrent = {10.25, 999.99, 3.5};  // period, unused, adjustments

// Holds the close context for one update. The constructor fills in the period values, and
// write_lines supplies the two input files; without that call the update finds no index entries.
struct CashFlowFiles : CloseFixture {
  CashFlowFiles(int periods, int first_fiscal_month, int new_period_month, int months) {
    ctx.client.periods = static_cast<std::int16_t>(periods);
    ctx.period.first_fiscal_month = static_cast<std::int16_t>(first_fiscal_month);
    ctx.period.new_period_month = static_cast<std::int16_t>(new_period_month);
    ctx.dates.months_advanced = static_cast<std::int16_t>(months);
  }
  // The nth pair gives both the nth index entry and the nth record, but the number stored in the
  // entry is the caller's choice. A test can therefore put 0 or -1 in the index while the record
  // itself still sits at its place in TQCIP.
  void write_lines(const std::vector<std::pair<std::int16_t, Bytes>>& lines) {
    Bytes index, records;
    for (const auto& [record_number, record] : lines) {
      const Bytes entry = index_entry("C", record_number);
      index.insert(index.end(), entry.begin(), entry.end());
      records.insert(records.end(), record.begin(), record.end());
    }
    write("CIP.NDX", index);
    write("TQCIP", records);
  }
};

// One closing situation and its outcome. The list is zero-based, so expected[0] belongs to history
// entry 1, and it must hold 14 values because the comparison loop reads that many without checking
// the size.
struct RollCase {
  const char* name;
  int periods, first_fiscal_month, new_period_month, months;
  std::vector<double> expected;  // entries 1..14 after the update
};

// Entries k..l of the sample history, old values, for the expected lists.
std::vector<double> old_entries(int from, int to) {
  std::vector<double> values;
  // old_entries(2, 12) gives the 11 values 200.5 to 1200.5; a range whose start lies above its end
  // gives an empty list.
  for (int i = from; i <= to; ++i) values.push_back(100.0 * i + 0.5);
  return values;
}

// Joins the parts in order. For the mid-year case that is 1 rolled value, 12 old entries and 1
// zero, which makes the 14 values a case needs.
std::vector<double> concat(std::initializer_list<std::vector<double>> parts) {
  std::vector<double> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(CashFlowUpdate, RollsTheHistoryByThePeriodsClosed) {
  // Old entry 1 plus the period amount plus the adjustments: 100.5 + 10.25 + 3.5 = 114.25. When
  // the first fiscal period is closed the sum is split instead: entry 1 becomes 10.25 and entry 2
  // becomes 100.5 + 3.5 = 104.
  const double rolled = 100.5 + 10.25 + 3.5;
  const std::vector<RollCase> cases = {
      // Closing January of a calendar year: entry 1 starts afresh, the adjustments
      // go to December's cumulative amount.
      {"first period of a calendar year", 12, 1, 2, 1,
       concat({{10.25, 100.5 + 3.5}, old_entries(2, 12), {0}})},
      {"fiscal year starting in December", 12, 12, 1, 1,
       concat({{10.25, 100.5 + 3.5}, old_entries(2, 12), {0}})},
      {"mid-year", 12, 1, 4, 1, concat({{rolled}, old_entries(1, 12), {0}})},
      {"two months at once", 12, 1, 5, 2, concat({{rolled, rolled}, old_entries(1, 11), {0}})},
      {"13 periods", 13, 1, 4, 1, concat({{rolled}, old_entries(1, 13)})},
      {"13 periods, first period", 13, 1, 2, 1, concat({{10.25, 100.5 + 3.5}, old_entries(2, 13)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own fixture, so no file or log text from the case before is carried over.
    CashFlowFiles f(c.periods, c.first_fiscal_month, c.new_period_month, c.months);
    const Bytes before =
        cash_flow_line("100100", "CASH FROM SALES", "R", kCurrent, sample_history(c.periods));
    f.write_lines({{1, before}});

    update_cip(f.ctx);

    const Bytes after = f.read("TQCIP");
    // The size must match before the fixed offsets below are used; the update rewrites the record
    // in place and neither adds nor drops bytes.
    ASSERT_EQ(after.size(), before.size());
    const History history = history_of(after);
    for (int i = 1; i <= 14; ++i) EXPECT_NEAR(history[i], c.expected[i - 1], 1e-9) << "entry " << i;
    // A record is 146 bytes: 61 of text, three current amounts of 5 bytes each up to offset 76,
    // then 14 history entries of 5 bytes each.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 61, before.begin()));  // texts
    EXPECT_EQ(Bytes(after.begin() + 61, after.begin() + 76), Bytes(15, 0));      // current amounts
    if (c.periods == 12) {
      // Checks the stored form of entry 14, not just its value: with 12 periods its five bytes
      // must be zero.
      EXPECT_EQ(Bytes(after.end() - 5, after.end()), Bytes(5, 0));
    }
    EXPECT_EQ(f.ctx.close_log, "UPDATED CIP FILE\r\n");
  }
}

// A line is passed over when its description is exactly the deleted mark, when its type codes hold
// no capital R, or when its index entry is 0. Text after the mark makes the line an ordinary one,
// and an R in position 12 counts as well as one in position 1.
TEST(CashFlowUpdate, LeavesDeletedUnmarkedAndUnusedLinesAlone) {
  CashFlowFiles f(12, 1, 4, 1);
  const History history = sample_history(12);
  const std::string r_at_12 = std::string(11, ' ') + "R";
  const Bytes deleted = cash_flow_line("1", "***DELETED***", "R", kCurrent, history);
  const Bytes unmarked = cash_flow_line("2", "LOWER CASE", "r", kCurrent, history);
  const Bytes only_begins = cash_flow_line("3", "***DELETED*** OR NOT", "R", kCurrent, history);
  const Bytes marked_at_12 = cash_flow_line("4", "MARKED LATE", r_at_12, kCurrent, history);
  const Bytes unused = cash_flow_line("5", "NO ENTRY", "R", kCurrent, history);
  // The last pair puts a fifth record in the file while its index entry holds 0, so the update has
  // no number that leads to it.
  f.write_lines({{1, deleted}, {2, unmarked}, {3, only_begins}, {4, marked_at_12}, {0, unused}});

  update_cip(f.ctx);

  const Bytes after = f.read("TQCIP");
  EXPECT_EQ(record_of(after, 1, 146), deleted);
  EXPECT_EQ(record_of(after, 2, 146), unmarked);
  EXPECT_NE(record_of(after, 3, 146), only_begins);
  // Old entry 1, 100.5, now stands in entry 2, which shows that this line was rolled by one month.
  EXPECT_NEAR(history_of(record_of(after, 3, 146))[2], 100.5, 1e-9);
  EXPECT_NEAR(history_of(record_of(after, 4, 146))[2], 100.5, 1e-9);
  EXPECT_EQ(record_of(after, 5, 146), unused);
}

TEST(CashFlowUpdate, DemoModeChangesNothingButLogs) {
  CashFlowFiles f(12, 1, 4, 1);
  f.lib.demo_mode = true;
  const Bytes line = cash_flow_line("1", "CASH", "R", kCurrent, sample_history(12));
  f.write_lines({{1, line}});
  update_cip(f.ctx);
  EXPECT_EQ(f.read("TQCIP"), line);
  EXPECT_EQ(f.ctx.close_log, "UPDATED CIP FILE\r\n");
}

// A rolled amount too large to store fails like any statement: the armed trap
// reports it; in a demo close the trap is off and the update goes on.
TEST(CashFlowUpdate, AnAmountTooLargeToStoreStopsTheUpdateOnlyWhileTheTrapIsArmed) {
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo mode, trap off" : "trap armed");
    CashFlowFiles f(12, 1, 4, 1);
    History history = sample_history(12);
    // The sum would be 2147483647 + 10.25 + 3.5 = 2147483660.75.
    history[1] = 2147483647.0;  // plus current amount 1 no longer fits
    const Bytes line = cash_flow_line("1", "CASH", "R", kCurrent, history);
    f.write_lines({{1, line}});
    if (demo) {
      // The test sets demo mode and switches the trap off as two separate steps, since both belong
      // to the demo close it imitates.
      f.lib.demo_mode = true;
      f.ctx.disarm_trap();
    }
    try {
      update_cip(f.ctx);
      // Reached only when update_cip returns, so with the trap armed this line reports the missing
      // failure.
      EXPECT_TRUE(demo) << "no failure";
      EXPECT_EQ(f.ctx.close_log, "UPDATED CIP FILE\r\n");
    } catch (const Failure& failure) {
      EXPECT_FALSE(demo) << "failure " << failure.code();
      EXPECT_EQ(failure.code(), code::kOverflow);
      EXPECT_EQ(f.lib.trace_label, "WRITECIP");
    }
    // A failure leaves update_cip early, so the files are closed here before TQCIP is read back.
    // In both runs the record must be unchanged.
    f.ctx.close_all();
    EXPECT_EQ(f.read("TQCIP"), line);
  }
}

// write_lines is not called, so there is no entry to work on; the log line is still written and
// every slot ends up closed.
TEST(CashFlowUpdate, EmptyIndexOnlyLogsAndLeavesAllFilesClosed) {
  CashFlowFiles f(12, 1, 4, 1);
  update_cip(f.ctx);
  EXPECT_EQ(f.ctx.close_log, "UPDATED CIP FILE\r\n");
  EXPECT_TRUE(f.read("TQCIP").empty());
  EXPECT_TRUE(f.read("CIP.NDX").empty());
  for (int slot = 1; slot <= FileSlots::kSlots; ++slot) EXPECT_FALSE(f.ctx.is_open(slot));
  EXPECT_EQ(f.lib.trace_label, "5015:mclose");
}

TEST(CashFlowUpdate, RewrittenJournalIsNotCheckedForBalanceAgain) {
  CashFlowFiles f(12, 1, 4, 1);
  Bytes control(39, 0);
  // A balance of 12.5 in the control file stands for a journal that does not sum to zero. The
  // update must neither show a message about it nor stop before rolling the line.
  put_f64(control, control::kBalance, 12.5);  // carried entries that do not sum to zero
  f.write("GLTRAN.CTL", control);
  const Bytes line = cash_flow_line("1", "CASH", "R", kCurrent, sample_history(12));
  f.write_lines({{1, line}});

  update_cip(f.ctx);

  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_NE(f.read("TQCIP"), line);
  EXPECT_EQ(f.ctx.close_log, "UPDATED CIP FILE\r\n");
}

TEST(CashFlowUpdate, NegativeRecordNumberGoesToTheTrap) {
  CashFlowFiles f(12, 1, 4, 1);
  // Unlike 0, which marks an entry to skip, -1 is taken as a record number and fails with
  // kBadRecordNumber.
  f.write_lines({{-1, cash_flow_line("1", "CASH", "R", kCurrent, sample_history(12))}});
  try {
    update_cip(f.ctx);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::kBadRecordNumber);
  }
  EXPECT_EQ(f.lib.trace_label, "9010:mclose");
}

}  // namespace
}  // namespace tq::test
