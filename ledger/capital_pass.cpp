// The capital pass: the capital closing account receives what the income-statement
// accounts and its own adjustments passed on, moves its history back a period, and
// at the end of the fiscal year takes in the year's result.
#include "ledger/account_roll.h"
#include "ledger/chart_of_accounts.h"
#include "ledger/ledger_close.h"

namespace tq {

void capital_pass(CloseContext& ctx) {
  LedgerState& ledger = ctx.ledger;
  if (ledger.capital_record == 0) return;  // nowhere to carry to: no year-end close
  read_coa(ctx, ledger.capital_record, ctx.client.capital_account);
  const ClosedCapital closed =
      close_capital_account(ctx.work.history, ledger.gathered, roll_terms(ctx));
  ctx.work.history = closed.history;
  ledger.gathered.balance_sheet_total = closed.balance_sheet_total;
  write_coa(ctx);
}

}  // namespace tq
