// The roll-forward: every R-marked account of the index turns the closed period into
// history. Prior-period adjustments are sorted into the periods they belong to and
// folded in; income-statement amounts of closed years are passed on to the capital
// account, whose own history the capital pass completes.
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/history.h"
#include "ledger/ledger_close.h"
#include "records/adjustment_check.h"
#include "records/chart_of_accounts.h"
#include "records/fields.h"

namespace tq {

namespace {

// The "PADJ" entries of the journal list by account, in list order.
using AdjustmentsByAccount = std::unordered_map<std::string, std::vector<std::size_t>>;

AdjustmentsByAccount adjustments_by_account(const LedgerState& ledger) {
  AdjustmentsByAccount by_account;
  for (std::size_t i = 0; i < ledger.journal_list.size(); ++i) {
    const JournalListEntry& entry = ledger.journal_list[i];
    if (upper(entry.code) == "PADJ") by_account[fixed_width(entry.account, 6)].push_back(i);
  }
  return by_account;
}

// A balance-sheet account: its slots and older adjustments are folded into its own
// history; the capital account's are passed on to the capital pass instead.
void roll_balance_sheet(CloseContext& ctx, bool capital, int n) {
  LedgerState& ledger = ctx.ledger;
  WorkingCopy& work = ctx.work;
  if (!capital) {
    ledger.running_total = 0;
    for (int k = n; k >= 1; --k) {
      ledger.running_total += ledger.slots[k];
      work.history[k] += ledger.running_total + ledger.older_adjustments;
      ledger.slots[k] = 0;
    }
    ledger.running_total = 0;
    ledger.older_adjustments = 0;
    shift_history(work, n);
  } else {
    for (int k = 1; k <= n; ++k) {
      ledger.capital_carry[k] += ledger.slots[k];
      ledger.slots[k] = 0;
    }
    ledger.older_capital_carry += ledger.older_adjustments;
    ledger.older_adjustments = 0;
    ledger.capital_period_amount = work.period_debits + work.period_credits;
  }
  work.history[1] += work.period_debits + work.period_credits;
  // Taken after the fold, so that the year-end close sees the adjusted balance.
  ledger.balance_sheet_total += work.history[1];
}

// An income-statement account keeps a fiscal year-to-date balance: adjustments of
// the previous year reach only that year's entries (and, once, the capital account
// from that year's end on); those of the current year only the current entries.
void roll_income_statement(CloseContext& ctx, int n, int p) {
  LedgerState& ledger = ctx.ledger;
  WorkingCopy& work = ctx.work;
  ledger.running_total = 0;
  for (int k = n + 1; k >= p; --k) {
    ledger.running_total += ledger.slots[k];
    work.history[k] += ledger.running_total;
    ledger.slots[k] = 0;
  }
  ledger.capital_carry[p] += ledger.running_total;

  ledger.running_total = 0;
  for (int k = p - 1; k >= 1; --k) {
    ledger.running_total += ledger.slots[k];
    work.history[k] += ledger.running_total;
    ledger.slots[k] = 0;
  }
  ledger.running_total = 0;

  ledger.older_capital_carry += ledger.older_adjustments;
  ledger.older_adjustments = 0;
  shift_history(work, n);
  const double period_amount = work.period_debits + work.period_credits;
  if (p == 1) {
    work.history[1] = period_amount;  // the year-to-date starts afresh
  } else {
    work.history[1] += period_amount;
  }
}

}  // namespace

void roll_forward(CloseContext& ctx) {
  LedgerState& ledger = ctx.ledger;
  WorkingCopy& work = ctx.work;
  const int n = periods_per_year(ctx);
  const int p = period_being_closed(ctx);
  const std::string capital = fixed_width(ctx.client.capital_account, 6);
  const AdjustmentsByAccount adjustments = adjustments_by_account(ledger);

  std::int32_t i = 1;
  do {
    ctx.trace("FINDCOA:mclose");
    const AccountIndexEntry entry = read_account_index(ctx, i);
    if (entry.record_number != 0 && read_coa(ctx, entry.record_number, entry.account)) {
      const bool balance_sheet =
          is_balance_sheet_account(entry.account, ctx.client.first_income_account);
      const bool is_capital = entry.account == capital;
      ledger.slots.fill(0);
      ledger.older_adjustments = 0;
      ledger.running_total = 0;

      // Every adjustment entry of the account is sorted, also when they net to zero.
      if (const auto found = adjustments.find(entry.account); found != adjustments.end()) {
        for (const std::size_t position : found->second) {
          check_padj(ctx, position, !balance_sheet);
        }
      }

      ctx.trace("FINDCOA:move amounts");
      if (balance_sheet) roll_balance_sheet(ctx, is_capital, n);
      ctx.trace("FINDCOA:3015");
      if (!balance_sheet) roll_income_statement(ctx, n, p);

      work.period_debits = 0;
      work.period_credits = 0;
      work.period_adjustments = 0;
      ledger.slots.fill(0);
      const int months = ctx.dates.months_advanced;
      if (months > 1 && !is_capital) {
        for (int shift = 1; shift < months; ++shift) shift_history(work, n);
      }
      write_coa(ctx);
    }
    ctx.trace("3018");
    ++i;
  } while (i <= ctx.control.account_index_count);
}

}  // namespace tq
