// The roll of one cash-flow line's history as a rule on values: the worked
// examples of the cash-flow update, one case a line.
#include <gtest/gtest.h>

#include <vector>

#include "ledger/cash_flow_roll.h"

namespace tq {
namespace {

// Entries 1..14 as listed, the rest zero.
History entries(const std::vector<double>& values) {
  History history{};
  for (std::size_t k = 0; k < values.size(); ++k) history.at(k + 1) = values[k];
  return history;
}

TEST(ClosesFirstPeriod, TheNewPeriodFollowsTheFirstFiscalMonth) {
  EXPECT_TRUE(closes_first_period(1, 2));
  EXPECT_TRUE(closes_first_period(12, 1));  // a fiscal year starting in December
  EXPECT_TRUE(closes_first_period(7, 8));
  EXPECT_FALSE(closes_first_period(1, 1));
  EXPECT_FALSE(closes_first_period(1, 4));
  EXPECT_FALSE(closes_first_period(12, 13));
}

TEST(RollCashFlowLine, WorkedExamples) {
  struct Case {
    const char* what;
    CashFlowRollTerms terms;
    std::vector<double> history, expected;  // entries 1..
  };
  // Period amount 10, adjustments 3 (and credits, which take no part).
  const Case cases[] = {
      {"mid-year: both added to entry 1 after the shift",
       {12, false, 1},
       {100, 90, 80},
       {113, 100, 90, 80}},
      {"first period: entry 1 afresh, adjustments to the year before",
       {12, true, 1},
       {100, 90, 80},
       {10, 103, 90, 80}},
      {"two months: the latest amount repeated", {12, false, 2}, {100, 90}, {113, 113, 100, 90}},
      {"12 periods: entry 13 falls off",
       {12, false, 1},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
       {14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"13 periods: entry 14 falls off",
       {13, false, 1},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       {14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roll_cash_flow_line(entries(c.history), 10, 3, c.terms), entries(c.expected))
        << c.what;
  }
}

}  // namespace
}  // namespace tq
