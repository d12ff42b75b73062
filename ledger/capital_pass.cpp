// The capital pass: the capital closing account receives what the income-statement
// accounts and its own adjustments passed on, moves its history back a period, and
// at the end of the fiscal year takes in the year's result.
#include "ledger/history.h"
#include "ledger/ledger_close.h"
#include "records/chart_of_accounts.h"
#include "records/numbers.h"

namespace tq {

namespace {

// The balance-sheet total in cents, as the close has always rounded it: through
// the mask "#########.##". A total too wide for the mask keeps its full digits.
double rounded_total(double total) {
  std::string text = format_mask(total, "#########.##");
  const auto first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  if (!text.empty() && text.front() == '%') text.erase(0, 1);
  return numeric_value(text);
}

}  // namespace

void capital_pass(CloseContext& ctx) {
  LedgerState& ledger = ctx.ledger;
  WorkingCopy& work = ctx.work;
  if (ledger.capital_record == 0) return;  // nowhere to carry to: no year-end close
  const int n = periods_per_year(ctx);
  read_coa(ctx, ledger.capital_record, ctx.client.capital_account);

  ledger.running_total = 0;
  for (int k = n + 1; k >= 1; --k) {
    ledger.running_total += ledger.capital_carry[k];
    work.history[k] += ledger.running_total + ledger.older_capital_carry;
    ledger.capital_carry[k] = 0;
  }
  // What the fold added to entry 1 belongs to the balance sheet the year-end closes.
  ledger.balance_sheet_total += ledger.running_total + ledger.older_capital_carry;
  ledger.running_total = 0;
  ledger.older_capital_carry = 0;

  shift_history(work, n);
  // The roll-forward already added the period's postings to entry 1; entry 2 is the
  // balance a period earlier.
  work.history[2] -= ledger.capital_period_amount;

  const double total = rounded_total(ledger.balance_sheet_total);
  if (period_being_closed(ctx) == n) work.history[1] -= total;

  const int months = ctx.dates.months_advanced;
  for (int shift = 1; shift < months; ++shift) shift_history(work, n);
  write_coa(ctx);
}

}  // namespace tq
