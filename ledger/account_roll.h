#pragma once
// The roll of one account's history over a close, and the year-end close of the
// capital closing account that follows the roll of every other account. Both are
// rules on values: the roll-forward and the capital pass read the account, call
// them and write the result.

#include <array>

#include "context/ledger_state.h"  // CapitalGathering
#include "ledger/history.h"

namespace tq {

// What the close being run means for every account's history.
struct RollTerms {
  int periods = 12;         // N, 12 or 13
  int period_closed = 1;    // p, 1..N
  int months_advanced = 1;  // to the new processing date; more than 1 shifts again
};

// An account's prior-period adjustments, sorted by the period they belong to.
struct SortedAdjustments {
  std::array<double, 15> by_period{};  // 1..14: d periods before the period closed
  double older = 0;                    // beyond the history
};

enum class AccountKind { kBalanceSheet, kIncomeStatement };

struct AccountToRoll {
  AccountKind kind = AccountKind::kBalanceSheet;
  bool capital = false;  // the capital closing account
  History history{};
  double period_amount = 0;  // period debits + period credits, adjustments of the period in
  SortedAdjustments adjustments;
};

struct RolledAccount {
  History history{};
  CapitalGathering gathered;  // what the roll so far gathered, this account's part added
};

// A balance-sheet account folds its adjustments into its history and moves it back;
// the capital account passes its own on to the capital pass instead and keeps its
// history in place. An income-statement account keeps a fiscal year-to-date
// balance: adjustments of the previous year reach only that year's entries (and,
// once, the capital account from that year's end on), those of the current year
// only the current entries; its year-to-date starts afresh in the year's first
// period. Every account but the capital one moves back once more for each further
// month advanced.
RolledAccount roll_account(const AccountToRoll& account, const RollTerms& terms,
                           const CapitalGathering& gathered);

struct ClosedCapital {
  History history{};
  double balance_sheet_total = 0;  // with the carried amounts folded in
};

// The capital closing account after the roll of every other account: the carried
// amounts folded into its history, the history moved back, and at the end of the
// fiscal year the year's result taken in (entry 1 less the balance-sheet total in
// cents). `history` is the account as the roll-forward left it.
ClosedCapital close_capital_account(const History& history, const CapitalGathering& gathered,
                                    const RollTerms& terms);

// The balance-sheet total in cents, as the close has always rounded it: through the
// mask "#########.##". A total too wide for the mask keeps its full digits.
double rounded_to_cents(double total);

}  // namespace tq
