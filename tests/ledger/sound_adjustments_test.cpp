// The worked examples of sound prior-period adjustments: every adjustment reaches
// the periods it belongs to, in its own fiscal year, once; income of closed years
// reaches the capital account from that year's end on; the year-end close takes
// the adjusted balance sheet.
#include <gtest/gtest.h>

#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

// Closing June 2023, the four dates lie 8, 4, 2 and 0 periods back. The current year's 40, 2 and 5
// bring entry 1 to 147. The 8 from October 2022 changes income only from October to December,
// entries 7 to 9, and does not run on into January. From December's entry 7 up to entry 1 it sits
// in capital instead.
TEST(SoundAdjustments, IncomeSlotsOfBothYears) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6, 1, "073123");
  f.chart({{.number = "4000", .history = runs({{100, 13}}), .adjustments = 55},
           {.number = "1000", .credits = -55},
           {.number = "3000"}});
  f.journal({{"PADJ", "103122", "4000", 8},
             {"PADJ", "021523", "4000", 40},
             {"PADJ", "041523", "4000", 2},
             {"PADJ", "061023", "4000", 5},
             {"GJ", "063023", "1000", -55}});
  f.roll();
  EXPECT_EQ(f.history(1), runs({{147, 1}, {142, 2}, {140, 2}, {100, 1}, {108, 3}, {100, 4}}));
  EXPECT_EQ(f.history(2), runs({{-55, 1}, {0, 12}}));
  EXPECT_EQ(f.history(3), runs({{8, 7}, {0, 6}}));
}

// In the first case November is five periods back and the year end four. Income shows -40 in
// entries 6 and 5 only, and capital holds the extra -30 in entries 5 to 1. The second case closes
// period 1, so income restarts at 0 while its earlier entries still take the amount.
TEST(SoundAdjustments, PreviousYearAmountsReachCapitalOnce) {
  struct Case {
    std::string processing_date;
    int period;
    std::string entry_date;
    std::vector<double> capital, income;
  } cases[] = {
      {"043023", 4, "111522", runs({{-130, 5}, {-100, 8}}), runs({{-10, 4}, {-40, 2}, {-10, 7}})},
      {"013123", 1, "111522", runs({{-130, 2}, {-100, 11}}), runs({{0, 1}, {-40, 2}, {-10, 10}})},
      // 15 months back, beyond the history but still in the previous fiscal year.
      {"063023", 6, "031522", runs({{-130, 7}, {-100, 6}}), runs({{-10, 6}, {-40, 7}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processing_date);
    LedgerFixture f;
    f.client(12, c.processing_date, "1231", c.period);
    f.chart({{.number = "1000", .debits = 30},
             {.number = "3000", .history = runs({{-100, 13}})},
             {.number = "4000", .history = runs({{-10, 13}}), .adjustments = -30}});
    f.journal({{"PADJ", c.entry_date, "4000", -30}, {"GJ", c.processing_date, "1000", 30}});
    f.roll();
    EXPECT_EQ(f.history(2), c.capital);
    EXPECT_EQ(f.history(3), c.income);
  }
}

// Capital treats its own adjustment like a balance-sheet account: April's -100 reaches entries 3,
// 2 and 1, and the period's -20 only entry 1, giving -620.
TEST(SoundAdjustments, CapitalOwnAdjustmentAndPostingAndEntriesNettingToZero) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6, 1, "073123");
  f.chart({{.number = "1000", .history = runs({{500, 13}}), .debits = 120},
           {.number = "3000", .history = runs({{-500, 13}}), .credits = -20, .adjustments = -100},
           {.number = "1100", .history = runs({{1000, 13}})}});
  f.journal({{"PADJ", "041523", "3000", -100},
             {"GJ", "063023", "3000", -20},
             {"GJ", "063023", "1000", 120},
             {"PADJ", "041523", "1100", 50},
             {"PADJ", "051523", "1100", -50}});
  f.roll();
  EXPECT_EQ(f.history(2), runs({{-620, 1}, {-600, 2}, {-500, 10}}));
  EXPECT_EQ(f.history(1), runs({{620, 1}, {500, 12}}));
  EXPECT_EQ(f.history(3), runs({{1000, 2}, {1050, 1}, {1000, 10}}));
  EXPECT_DOUBLE_EQ(f.ctx.ledger.gathered.balance_sheet_total, 1000);
}

// The -30 from December 2022 belongs to the closed year, so it changes only the oldest income
// entry but every capital entry. Before the close, capital is -500 - 10 - 30 = -540, and the
// balance sheet totals 1190 - 350 - 540 = 300. Moving that amount gives -840, and the total
// matches this year's income of -500 + 200.
TEST(SoundAdjustments, YearEndCloseWithAdjustments) {
  LedgerFixture f;
  f.client(12, "123123", "1231", 12, 1, "013124");
  f.chart({{.number = "1000", .history = runs({{1000, 13}}), .debits = 140, .adjustments = 50},
           {.number = "2000", .history = runs({{-300, 13}}), .credits = -50},
           {.number = "3000", .history = runs({{-500, 13}}), .credits = -10},
           {.number = "4000", .history = runs({{-400, 13}}), .credits = -100, .adjustments = -30},
           {.number = "5000", .history = runs({{200, 13}})}});
  f.journal({{"PADJ", "101523", "1000", 50},
             {"GJ", "123123", "2000", -50},
             {"PADJ", "121522", "4000", -30},
             {"GJ", "123123", "1000", 30},
             {"GJ", "123123", "4000", -100},
             {"GJ", "123123", "1000", 100},
             {"GJ", "123123", "3000", -10},
             {"GJ", "123123", "1000", 10}});
  f.roll();
  EXPECT_DOUBLE_EQ(f.ctx.ledger.gathered.balance_sheet_total, 300);
  EXPECT_EQ(f.history(1), runs({{1190, 1}, {1050, 2}, {1000, 10}}));
  EXPECT_EQ(f.history(2), runs({{-350, 1}, {-300, 12}}));
  EXPECT_EQ(f.history(3), runs({{-840, 1}, {-530, 12}}));
  EXPECT_EQ(f.history(4), runs({{-500, 1}, {-400, 11}, {-430, 1}}));
  EXPECT_EQ(f.history(5), runs({{200, 13}}));
  EXPECT_EQ(f.history(1)[0] + f.history(2)[0] + f.history(3)[0], 0);
}

// The 1 belongs to the period just before the closing one and reaches entries 2 and 1. The 2 and
// the 4 are old enough to reach all 14 entries, so the last 12 show 106. The 12 falls in period 1
// of the closing year: it fills 13 income entries and stops before the previous year end in entry
// 14, so none of it goes to capital as prior-year income. Capital gets only the closing total, 107
// - 19 = 88, with its sign reversed.
TEST(SoundAdjustments, ThirteenPeriodLookupAtAYearEnd) {
  LedgerFixture f;
  f.client(13, "123123", "1231", 13, 1, "012824");
  f.chart({{.number = "1000", .history = runs({{100, 14}}), .adjustments = 7},
           {.number = "1100", .credits = -19},
           {.number = "3000"},
           {.number = "4000", .history = runs({{100, 14}}), .adjustments = 12}});
  f.journal({{"PADJ", "120123", "1000", 1},
             {"PADJ", "123022", "1000", 2},
             {"PADJ", "120122", "1000", 4},
             {"PADJ", "012823", "4000", 12},
             {"GJ", "123123", "1100", -19}});
  f.roll();
  EXPECT_EQ(f.history(1), runs({{107, 2}, {106, 12}}));
  EXPECT_EQ(f.history(4), runs({{112, 13}, {100, 1}}));
  EXPECT_EQ(f.history(3), runs({{-88, 1}, {0, 13}}));
}

// The period number decides the restart, not the calendar month. With a June year end, closing
// period 13 still adds to the year, -999 - 25 = -1024, and period 1 in July starts again at -25,
// just as January does for a December year end.
TEST(SoundAdjustments, ThirteenPeriodYearToDateRestartsByPeriodNumber) {
  struct Case {
    std::string fiscal_year_end, processing_date, new_date;
    int period;
    double entry1;
  } cases[] = {
      {"1231", "012823", "022523", 1, -25},
      {"0630", "063023", "072823", 13, -1024},
      {"0630", "072823", "082523", 1, -25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fiscal_year_end + " " + c.processing_date);
    LedgerFixture f;
    f.client(13, c.processing_date, c.fiscal_year_end, c.period, 1, c.new_date);
    f.chart({{.number = "4000", .history = runs({{-999, 14}}), .credits = -25},
             {.number = "1000", .debits = 25}});
    f.journal({});
    f.roll();
    EXPECT_EQ(f.history(1), runs({{c.entry1, 1}, {-999, 13}}));
  }
}

}  // namespace
}  // namespace tq::test
