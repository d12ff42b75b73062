// The roll of one account's history and the capital account's year-end close, as
// rules on values: the worked examples of the ledger close, one case a line.
#include <gtest/gtest.h>

#include <utility>

#include "ledger/account_roll.h"

namespace tq {
namespace {

// Entries written as runs from entry 1: {{147, 1}, {142, 2}} is 147, 142, 142.
History entries(std::initializer_list<std::pair<double, int>> parts) {
  History history{};
  // Entry 0 stays 0, as does any entry the runs don't reach: {{120, 13}} fills 1 to 13 and leaves
  // 14 at 0. Runs longer than the history make at() throw instead of writing past its end.
  std::size_t k = 1;
  for (const auto& [value, count] : parts) {
    for (int i = 0; i < count; ++i) history.at(k++) = value;
  }
  return history;
}

// 1000, 900, 800, ... for entries 1..13.
History descending() {
  History history{};
  for (std::size_t k = 1; k <= 13; ++k) history[k] = 1100.0 - 100.0 * static_cast<double>(k);
  return history;
}

// The history with amounts added to some of its entries: {{1, 50}} adds 50 to entry 1.
History adjusted(History history, std::initializer_list<std::pair<std::size_t, double>> amounts) {
  for (const auto& [k, amount] : amounts) history.at(k) += amount;
  return history;
}

// Entries 1..13 of the history moved back by `by` entries behind `by` copies of newest.
History moved_back(const History& history, std::size_t by, double newest) {
  History moved{};
  // With by = 1 and newest = 1180, descending() becomes 1180, 1000, 900 and so on; the old entry
  // 13 falls off and entry 14 stays 0, as in a year of 12 periods.
  for (std::size_t k = 1; k <= 13; ++k) moved[k] = k <= by ? newest : history[k - by];
  return moved;
}

// One amount at index k and zeros elsewhere, for the adjustments put in as well as the carries
// expected; k outside 0 to 14 throws.
std::array<double, 15> slot(int k, double amount) {
  std::array<double, 15> adjustment_slots{};
  adjustment_slots.at(static_cast<std::size_t>(k)) = amount;
  return adjustment_slots;
}

struct RollCase {
  const char* what;
  AccountToRoll account;
  // Periods in a year, the period closed, months advanced: {12, 6, 1}.
  RollTerms terms;
  History history;             // after the roll
  double balance_sheet_total;  // gathered, starting from 0
  // What is passed on for the capital account; plain balance-sheet cases expect none, even with
  // adjustments of their own.
  std::array<double, 15> carry;
  double older_carry;
};

TEST(RollAccount, WorkedExamples) {
  constexpr auto kBalance = AccountKind::kBalanceSheet;
  constexpr auto kIncome = AccountKind::kIncomeStatement;
  const RollCase cases[] = {
      {"balance sheet takes the period and moves back",
       {kBalance, false, descending(), 300 - 120, {}},
       {12, 5, 1},
       moved_back(descending(), 1, 1180),
       1180,
       {},
       0},
      {"adjustment of two periods back reaches entries 2 and 1 before the shift",
       {kBalance, false, descending(), 10, {slot(2, 50), 0}},
       {12, 6, 1},
       moved_back(adjusted(descending(), {{1, 50}, {2, 50}}), 1, 1060),
       1060,
       {},
       0},
      {"older adjustments reach entries 1 to N",
       {kBalance, false, entries({{100, 13}}), 0, {{}, 20}},
       {12, 6, 1},
       entries({{120, 13}}),
       120,
       {},
       0},
      {"capital account passes its adjustments on and keeps its history in place",
       {kBalance, true, entries({{-500, 13}}), -20, {slot(2, -100), 7}},
       {12, 6, 3},
       entries({{-520, 1}, {-500, 12}}),
       -520,
       slot(2, -100),
       7},
      {"income statement restarts its year-to-date in the year's first period",
       {kIncome, false, entries({{-999, 13}}), -25, {}},
       {12, 1, 1},
       entries({{-25, 1}, {-999, 12}}),
       0,
       {},
       0},
      {"income statement adds the period later in the year",
       {kIncome, false, entries({{-999, 13}}), -25, {}},
       {12, 4, 1},
       entries({{-1024, 1}, {-999, 12}}),
       0,
       {},
       0},
      {"income adjustments of both years, the previous year's passed on once",
       {kIncome,
        false,
        entries({{100, 13}}),
        5,
        {[] {
           // With period 6 closing, entries 1 to 5 before the shift are this year's and 6 onwards
           // last year's. Slots 4 and 2 both reach entry 1: 100 + 40 + 2 = 142, and the period's 5
           // makes 147. Slot 8 stops at entry 6, last year's end, so entries 6 to 8 become 108 and
           // the 8 is carried at slot 6. The shift then moves them to entries 7 to 9.
           auto s = slot(8, 8);
           s[4] = 40;
           s[2] = 2;
           return s;
         }(),
         3}},
       {12, 6, 1},
       entries({{147, 1}, {142, 2}, {140, 2}, {100, 1}, {108, 3}, {100, 4}}),
       0,
       slot(6, 8),
       3},
      {"months advanced 3 repeat the new balance",
       {kBalance, false, descending(), 50, {}},
       {12, 3, 3},
       moved_back(descending(), 3, 1050),
       1050,
       {},
       0},
      {"thirteen periods: entry 14 is in use",
       {kBalance, false, entries({{5, 13}, {9, 1}}), 1, {}},
       {13, 2, 1},
       entries({{6, 1}, {5, 13}}),
       6,
       {},
       0},
  };
  for (const RollCase& c : cases) {
    const RolledAccount rolled = roll_account(c.account, c.terms, CapitalGathering{});
    // The comparison is exact and covers the whole history, so a 12-period roll that pushed entry
    // 13 into entry 14 would fail here.
    EXPECT_EQ(rolled.history, c.history) << c.what;
    EXPECT_EQ(rolled.gathered.balance_sheet_total, c.balance_sheet_total) << c.what;
    EXPECT_EQ(rolled.gathered.carry, c.carry) << c.what;
    EXPECT_EQ(rolled.gathered.older_carry, c.older_carry) << c.what;
  }
}

TEST(RollAccount, GatheringAddsUpOverAccounts) {
  CapitalGathering gathered;
  gathered.balance_sheet_total = 100;
  gathered.carry[6] = 1;
  const RollTerms terms{12, 6, 1};
  gathered =
      roll_account({AccountKind::kBalanceSheet, false, entries({{10, 13}}), 5, {}}, terms, gathered)
          .gathered;
  // Slot 7 with period 6 closing lies in last year, so its 2 goes to slot 6, last year's end, on
  // top of the 1 already there. The balance-sheet account before it made the total 100 + 10 + 5.
  gathered =
      roll_account({AccountKind::kIncomeStatement, false, entries({{0, 13}}), 0, {slot(7, 2), 4}},
                   terms, gathered)
          .gathered;
  EXPECT_EQ(gathered.balance_sheet_total, 115);
  EXPECT_EQ(gathered.carry, slot(6, 3));
  EXPECT_EQ(gathered.older_carry, 4);
}

struct CapitalCase {
  const char* what;
  History history;  // as the roll-forward left it
  CapitalGathering gathered;
  RollTerms terms;
  History closed;
  double balance_sheet_total;
};

CapitalGathering gathering(double total, double period_amount, std::array<double, 15> carry = {},
                           double older = 0) {
  // period_amount is the share of entry 1 that the period brought: mid year, -520 less -20 gives
  // back the earlier -500 for entry 2.
  return {total, carry, older, period_amount};
}

// Carries go in before the year-end subtraction. With -100 in each entry, a total of 30 and -30
// carried at slot 5, entries 1 to 6 become -130 and the total 0, so nothing is left to subtract;
// taking off the 30 first would end at -160.
TEST(CloseCapitalAccount, WorkedExamples) {
  const CapitalCase cases[] = {
      {"year end subtracts the balance-sheet total",
       entries({{-500, 13}}),
       gathering(200, 0),
       {12, 12, 1},
       entries({{-700, 1}, {-500, 12}}),
       200},
      {"mid year keeps the earlier balance in entry 2",
       entries({{-520, 1}, {-500, 12}}),
       gathering(0, -20),
       {12, 6, 1},
       entries({{-520, 1}, {-500, 12}}),
       0},
      {"the total is rounded to cents first",
       entries({{-50, 13}}),
       gathering(50.006, 0),
       {12, 12, 1},
       entries({{-50 - 50.01, 1}, {-50, 12}}),  // -50 less 50.01
       50.006},
      {"carries reach their own entry and every newer one; the older carry all",
       entries({{0, 13}}),
       gathering(0, 0, slot(6, 8), 1),
       {12, 6, 1},
       entries({{9, 7}, {1, 6}}),
       9},
      {"carries are part of the balance sheet the year end closes",
       entries({{-100, 13}}),
       gathering(30, 0, slot(5, -30)),
       {12, 12, 1},
       entries({{-130, 1}, {-130, 5}, {-100, 7}}),
       0},
      {"months advanced 2 shift once more",
       entries({{-945, 1}, {-900, 12}}),
       gathering(0, -45),
       {12, 3, 2},
       entries({{-945, 2}, {-900, 11}}),
       0},
  };
  for (const CapitalCase& c : cases) {
    const ClosedCapital closed = close_capital_account(c.history, c.gathered, c.terms);
    EXPECT_EQ(closed.history, c.closed) << c.what;
    // The total comes back with the carries in it but unrounded: 50.006 stays, though the history
    // lost 50.01.
    EXPECT_EQ(closed.balance_sheet_total, c.balance_sheet_total) << c.what;
  }
}

// Halves of a cent go away from zero: -12.345 gives -12.35 and -0.005 gives -0.01, where rounding
// to even would give -12.34 and 0.
TEST(RoundedToCents, GoesThroughTheMask) {
  const std::pair<double, double> cases[] = {
      {50.006, 50.01}, {0.004, 0}, {-12.345, -12.35}, {1e12, 1e12}, {-0.005, -0.01}};
  for (const auto& [total, rounded] : cases) EXPECT_EQ(rounded_to_cents(total), rounded) << total;
}

}  // namespace
}  // namespace tq
