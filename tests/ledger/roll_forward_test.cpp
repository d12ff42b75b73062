// The roll-forward and the capital pass on real files: histories move back a period,
// the period's postings reach entry 1, and the year-end closes into capital.
#include <gtest/gtest.h>

#include "records/fields.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

// Every entry differs when the step is not zero, so a history shifted by one place too many or too
// few cannot pass unnoticed.
std::vector<double> descending_from(double first, double step, int count) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(first - step * i);
  return values;
}

// The new balance is 1000 + 300 - 120 = 1180. The old entries each move one place back.
TEST(RollForward, BalanceSheetAccountTakesThePeriodAndMovesBack) {
  LedgerFixture f;
  f.client(12, "053123", "1231", 5);
  f.chart({{.number = "1000",
            .history = descending_from(1000, 100, 13),
            .debits = 300,
            .credits = -120}});
  f.journal({});
  f.roll();

  std::vector<double> expected = {1180};
  // Twelve values, not 13: the oldest one, -200, drops off the end of the history.
  const auto old = descending_from(1000, 100, 12);
  expected.insert(expected.end(), old.begin(), old.end());
  EXPECT_EQ(f.history(1), expected);
  EXPECT_DOUBLE_EQ(f.ctx.ledger.gathered.balance_sheet_total, 1180);
  const Bytes record = f.account_bytes(1);
  EXPECT_TRUE(std::all_of(record.begin() + 63, record.begin() + 78, [](auto b) { return b == 0; }));
}

// The balance sheet totals 1000 - 300 - 500 = 200, the mirror of the income accounts' -400 + 200.
// Capital takes it as -500 - 200 = -700, and the three balances then sum to zero. Entry 2 keeps
// the -500 from before the close.
TEST(RollForward, YearEndMovesTheResultIntoCapital) {
  LedgerFixture f;
  f.client(12, "123123", "1231", 12, 1, "013124");
  f.chart({{.number = "1000", .history = {1000}},
           {.number = "2000", .history = {-300}},
           {.number = "3000", .history = {-500}},
           {.number = "4000", .history = {-400}},
           {.number = "5000", .history = {200}}});
  f.journal({});
  f.roll();

  EXPECT_DOUBLE_EQ(f.ctx.ledger.gathered.balance_sheet_total, 200);
  EXPECT_EQ(f.history(3)[0], -700);
  EXPECT_EQ(f.history(3)[1], -500);
  EXPECT_EQ(f.history(1)[0] + f.history(2)[0] + f.history(3)[0], 0);
  // Income-statement accounts keep their full-year balance until the next close.
  EXPECT_EQ(f.history(4)[0], -400);
}

// Only the period's own -20 reaches capital here, since no fiscal year ends. The accounts start
// and finish in balance, at 520 against -520.
TEST(RollForward, MidYearCapitalKeepsItsEarlierBalanceInEntryTwo) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.chart({{.number = "3000", .history = runs({{-500, 13}}), .credits = -20},
           {.number = "1000", .history = runs({{500, 13}}), .debits = 20}});
  f.journal({});
  f.roll();
  EXPECT_EQ(f.history(1), runs({{-520, 1}, {-500, 12}}));
  EXPECT_EQ(f.history(2), runs({{520, 1}, {500, 12}}));
}

TEST(RollForward, YearEndTotalIsRoundedToCents) {
  LedgerFixture f;
  f.client(12, "123123", "1231", 12, 1, "013124");
  // The fraction of a cent makes rounding visible: 100.006 is stored as 100.01, and capital must
  // arrive at the same figure with the opposite sign for the ledger to balance.
  f.chart({{.number = "1000", .history = {100}, .adjustments = 0.006},
           {.number = "3000", .history = {-50}}});
  f.journal({{"PADJ", "121523", "1000", 0.006}});  // in the period: a debit of 0.006
  f.roll();
  EXPECT_EQ(f.history(1)[0], 100.01);
  EXPECT_EQ(f.history(2)[0], -100.01);  // -50 - 50.01 (50.006 rounded)
}

// Closing period 1 starts from zero and gives -25, while closing period 4 adds to the running
// balance: -999 - 25 = -1024. In both cases the old -999 must survive in entry 2, as the restart
// affects only the new entry.
TEST(RollForward, IncomeStatementYearToDateRestartsOnlyInTheFirstPeriod) {
  struct Case {
    std::string processing_date;
    int period;
    double expected_entry1;
  } cases[] = {{"013123", 1, -25}, {"043023", 4, -1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processing_date);
    LedgerFixture f;
    f.client(12, c.processing_date, "1231", c.period);
    f.chart({{.number = "4000", .history = runs({{-999, 13}}), .credits = -25},
             {.number = "1000", .history = runs({{999, 13}}), .debits = 25}});
    f.journal({});
    f.roll();
    EXPECT_EQ(f.history(1)[0], c.expected_entry1);
    EXPECT_EQ(f.history(1)[1], -999);
  }
}

// Advancing three periods fills three entries with the new balance, 1000 + 50 = 1050, and moves
// the old ones back by three, so the three oldest values are lost. Capital ends in the same shape,
// -945 three times and then the old -900.
TEST(RollForward, MonthsAdvancedRepeatTheNewBalanceButNotForCapital) {
  LedgerFixture f;
  f.client(12, "033123", "1231", 3, 3, "063023");
  f.chart({{.number = "1000", .history = descending_from(1000, 100, 13), .debits = 50},
           {.number = "4000", .history = descending_from(-100, 10, 13), .credits = -5},
           {.number = "3000", .history = runs({{-900, 13}}), .credits = -45}});
  f.journal({});
  f.roll();
  EXPECT_EQ(f.history(1), (std::vector<double>{1050, 1050, 1050, 1000, 900, 800, 700, 600, 500, 400,
                                               300, 200, 100}));
  EXPECT_EQ(f.history(2), (std::vector<double>{-105, -105, -105, -100, -110, -120, -130, -140, -150,
                                               -160, -170, -180, -190}));
  // The capital pass makes its own extra shifts.
  EXPECT_EQ(f.history(3), runs({{-945, 3}, {-900, 10}}));
}

// April is two periods back and May of the year before is 13. Entry 1 takes everything, 1000 + 10
// + 50 + 20 = 1080. Entries 2 and 3 hold the old entries 1 and 2 plus 70, giving 1070 and 970.
// From entry 4 on only the 20 is added, as in 800 + 20 = 820.
TEST(RollForward, BalanceSheetAdjustmentsFoldIntoTheirPeriodAndLater) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.chart({{.number = "1000",
            .history = descending_from(1000, 100, 13),
            .debits = 10,
            .adjustments = 70},
           {.number = "2000", .history = runs({{0, 13}}), .credits = -80}});
  f.journal({{"PADJ", "041523", "1000", 50}, {"PADJ", "051522", "1000", 20}});
  f.roll();
  // Slot 2 (+50) reaches entries 2 and 1; the older 20 reaches entries 1..12.
  EXPECT_EQ(f.history(1), (std::vector<double>{1080, 1070, 970, 820, 720, 620, 520, 420, 320, 220,
                                               120, 20, -80}));
}

// Closing period 1 reveals the kind of each account: a balance-sheet account gives 7 + 1 = 8, an
// income account restarts and gives 1. "1500" is larger than 400 as a number but smaller as text,
// so it must count as balance sheet.
TEST(RollForward, AccountKindIsATextComparisonWithTheFirstIncomeAccount) {
  LedgerFixture f;
  f.client(12, "013123", "1231", 1);  // income accounts restart, balance-sheet ones do not
  f.ctx.client.first_income_account = fixed_width("400", 6);
  f.chart({{.number = "40", .history = {7}, .debits = 1},
           {.number = "4000", .history = {7}, .debits = 1},
           {.number = "1500", .history = {7}, .debits = 1},
           {.number = "400", .history = {7}, .debits = 1}});
  f.journal({});
  f.roll();
  EXPECT_EQ(f.history(1)[0], 8);  // balance sheet
  EXPECT_EQ(f.history(2)[0], 1);  // income statement
  EXPECT_EQ(f.history(3)[0], 8);  // balance sheet: "1" sorts before "4"
  EXPECT_EQ(f.history(4)[0], 1);  // equal: income statement
}

TEST(RollForward, SkippedIndexEntriesAndUnmarkedAccountsStayByteForByte) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  // The three accounts cover one case each: a lower-case r does not count as the mark, the second
  // is reached by an index entry with record number 0, and the third carries its R at the far end
  // of the type codes.
  f.chart({{.number = "1000", .history = {5}, .debits = 1, .type_codes = "r"},
           {.number = "1100", .history = {5}, .debits = 1},
           {.number = "1200", .history = {5}, .debits = 1, .type_codes = "           R"}});
  // This replaces the index, so it must come after the chart call, which writes one of its own.
  f.put_file("COA.NDX",
             join({index_record("1000", 1), index_record("1100", 0), index_record("1200", 3)}));
  const Bytes before = f.file("GLCOA");
  f.journal({});
  f.roll();
  const Bytes after = f.file("GLCOA");
  // The first two records, 426 bytes, must be unchanged; the third is checked on its own below.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + std::ptrdiff_t{2} * 213, after.begin()));
  EXPECT_EQ(f.history(3)[0], 6);  // R in position 12 is rolled
}

// Accounts are reached through the index, not by reading the chart from start to end, so even a
// record that would otherwise be rolled stays as it is.
TEST(RollForward, EmptyIndexRollsNothing) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.chart({{.number = "1000", .history = {5}, .debits = 1}});
  f.put_file("COA.NDX", {});
  const Bytes before = f.file("GLCOA");
  f.journal({});
  f.roll();
  EXPECT_EQ(f.file("GLCOA"), before);
}

TEST(RollForward, DemoModeComputesAndWritesNothing) {
  LedgerFixture f;
  f.lib.demo_mode = true;
  f.client(12, "123123", "1231", 12, 1, "013124");
  f.chart({{.number = "1000", .history = {1000}, .debits = 50, .adjustments = 5},
           {.number = "3000", .history = {-500}, .credits = -50},
           {.number = "4000", .history = {-500}}});
  f.journal({{"PADJ", "101523", "1000", 5}});
  const Bytes before = f.file("GLCOA");
  f.roll();
  EXPECT_EQ(f.file("GLCOA"), before);
  // The total is still worked out in demo mode, from balances that are not saved: 1000 + 50 + 5
  // for the first account and -500 - 50 for capital give 505. The income account is left out.
  EXPECT_DOUBLE_EQ(f.ctx.ledger.gathered.balance_sheet_total, 500 + 5);
}

}  // namespace
}  // namespace tq::test
