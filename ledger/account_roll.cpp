/*
 * Carries an account's balance history over a period close. The sums roll_account returns go into
 * its next call, and close_capital_account needs them complete, so it runs last. Adjustments are
 * folded in while slot k still lines up with entry k; only then is the history shifted.
 */
#include "ledger/account_roll.h"

#include <string>

#include "records/numbers.h"

namespace tq {

namespace {

void roll_balance_sheet(const AccountToRoll& account, int n, RolledAccount& rolled) {
  History& history = rolled.history;
  CapitalGathering& gathered = rolled.gathered;
  const std::array<double, 15>& adjustment_slots = account.adjustments.by_period;
  if (!account.capital) {
    // An adjustment changes the balance of its own period and of later ones, so the sum runs from
    // the oldest slot down: 100 in slot 3 reaches entries 3, 2 and 1.
    double running_total = 0;
    for (int k = n; k >= 1; --k) {
      running_total += adjustment_slots[k];
      history[k] += running_total + account.adjustments.older;
    }
    shift_history(history, n);
  } else {
    // Only gathered here: close_capital_account folds these sums in and does the shift.
    for (int k = 1; k <= n; ++k) gathered.carry[k] += adjustment_slots[k];
    gathered.older_carry += account.adjustments.older;
    gathered.capital_period_amount = account.period_amount;
  }
  history[1] += account.period_amount;
  // Taken after the fold, so that the year-end close sees the adjusted balance.
  gathered.balance_sheet_total += history[1];
}

void roll_income_statement(const AccountToRoll& account, int n, int p, RolledAccount& rolled) {
  History& history = rolled.history;
  CapitalGathering& gathered = rolled.gathered;
  const std::array<double, 15>& adjustment_slots = account.adjustments.by_period;
  double running_total = 0;
  // Slots p and up lie in the previous fiscal year. With n = 12 and p = 3, 100 in slot 5 reaches
  // entries 5, 4 and 3, and carry[3] passes it to the capital account.
  for (int k = n + 1; k >= p; --k) {
    running_total += adjustment_slots[k];
    history[k] += running_total;
  }
  gathered.carry[p] += running_total;

  // Without the reset the previous year's sum would run on into the current year's entries.
  running_total = 0;
  for (int k = p - 1; k >= 1; --k) {
    running_total += adjustment_slots[k];
    history[k] += running_total;
  }

  gathered.older_carry += account.adjustments.older;
  shift_history(history, n);
  if (p == 1) {
    history[1] = account.period_amount;  // the year-to-date starts afresh
  } else {
    history[1] += account.period_amount;
  }
}

}  // namespace

RolledAccount roll_account(const AccountToRoll& account, const RollTerms& terms,
                           const CapitalGathering& gathered) {
  const int n = terms.periods;
  RolledAccount rolled{account.history, gathered};
  if (account.kind == AccountKind::kBalanceSheet) {
    roll_balance_sheet(account, n, rolled);
  } else {
    roll_income_statement(account, n, terms.period_closed, rolled);
  }
  if (!account.capital) {
    // Starts at 1 because the roll above has already shifted once.
    for (int shift = 1; shift < terms.months_advanced; ++shift) shift_history(rolled.history, n);
  }
  return rolled;
}

double rounded_to_cents(double total) {
  std::string text = format_mask(total, "#########.##");
  const auto first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  // A leading % marks a mask overflow and must go before the digits are read.
  if (!text.empty() && text.front() == '%') text.erase(0, 1);
  return numeric_value(text);
}

ClosedCapital close_capital_account(const History& history, const CapitalGathering& gathered,
                                    const RollTerms& terms) {
  const int n = terms.periods;
  ClosedCapital closed{history, gathered.balance_sheet_total};
  double running_total = 0;
  // With carry[3] = 100 and older_carry = 20, entries 3 to 1 gain 120 and higher ones 20.
  for (int k = n + 1; k >= 1; --k) {
    running_total += gathered.carry[k];
    closed.history[k] += running_total + gathered.older_carry;
  }
  // What the fold added to entry 1 belongs to the balance sheet the year-end closes.
  closed.balance_sheet_total += running_total + gathered.older_carry;

  shift_history(closed.history, n);
  // The roll-forward already added the period's postings to entry 1; entry 2 is the
  // balance a period earlier.
  closed.history[2] -= gathered.capital_period_amount;

  const double total = rounded_to_cents(closed.balance_sheet_total);
  if (terms.period_closed == n) closed.history[1] -= total;

  for (int shift = 1; shift < terms.months_advanced; ++shift) shift_history(closed.history, n);
  return closed;
}

}  // namespace tq
