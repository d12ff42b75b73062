// The roll-forward: every R-marked account of the index turns the closed period into
// history. Prior-period adjustments are sorted into the periods they belong to and
// folded in; income-statement amounts of closed years are passed on to the capital
// account, whose own history the capital pass completes.
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/adjustment_check.h"
#include "ledger/chart_of_accounts.h"
#include "ledger/history.h"
#include "ledger/ledger_close.h"
#include "platform/ascii.h"
#include "records/fields.h"

namespace tq {

namespace {

// The stages of the roll-forward as the trace label names them. The capital pass
// sets no label of its own: its failures are reported under the last one.
constexpr std::string_view kIndexEntryLabel = "FINDCOA:mclose";
constexpr std::string_view kMoveAmountsLabel = "FINDCOA:move amounts";
constexpr std::string_view kIncomeStatementLabel = "FINDCOA:3015";
constexpr std::string_view kNextAccountLabel = "3018";

// The "PADJ" entries of the journal list by account, in list order.
using AdjustmentsByAccount = std::unordered_map<std::string, std::vector<std::size_t>>;

AdjustmentsByAccount adjustments_by_account(const LedgerState& ledger) {
  AdjustmentsByAccount by_account;
  for (std::size_t i = 0; i < ledger.journal_list.size(); ++i) {
    const JournalListEntry& entry = ledger.journal_list[i];
    if (ascii_upper(entry.code) == "PADJ") by_account[fixed_width(entry.account, 6)].push_back(i);
  }
  return by_account;
}

AccountToRoll account_to_roll(const CloseContext& ctx, AccountKind kind, bool capital,
                              const SortedAdjustments& adjustments) {
  const WorkingCopy& work = ctx.work;
  AccountToRoll account;
  account.kind = kind;
  account.capital = capital;
  account.history = work.history;
  account.period_amount = work.period_debits + work.period_credits;
  account.adjustments = adjustments;
  return account;
}

}  // namespace

RollTerms roll_terms(const CloseContext& ctx) {
  return {periods_per_year(ctx), period_being_closed(ctx), ctx.dates.months_advanced};
}

void roll_forward(CloseContext& ctx) {
  LedgerState& ledger = ctx.ledger;
  WorkingCopy& work = ctx.work;
  const RollTerms terms = roll_terms(ctx);
  const std::string capital = fixed_width(ctx.client.capital_account, 6);
  const AdjustmentsByAccount adjustments = adjustments_by_account(ledger);

  std::int32_t i = 1;
  do {
    ctx.trace(kIndexEntryLabel);
    const AccountIndexEntry entry = read_account_index(ctx, i);
    if (entry.record_number != 0 && read_coa(ctx, entry.record_number, entry.account)) {
      const AccountKind kind =
          is_balance_sheet_account(entry.account, ctx.client.first_income_account)
              ? AccountKind::kBalanceSheet
              : AccountKind::kIncomeStatement;
      // Every adjustment entry of the account is sorted, also when they net to zero.
      SortedAdjustments sorted;
      if (const auto found = adjustments.find(entry.account); found != adjustments.end()) {
        for (const std::size_t position : found->second) {
          check_padj(ctx, position, kind == AccountKind::kIncomeStatement, sorted);
        }
      }

      ctx.trace(kMoveAmountsLabel);
      ctx.trace(kIncomeStatementLabel);
      const RolledAccount rolled = roll_account(
          account_to_roll(ctx, kind, entry.account == capital, sorted), terms, ledger.gathered);
      ledger.gathered = rolled.gathered;
      work.history = rolled.history;
      work.period_debits = 0;
      work.period_credits = 0;
      work.period_adjustments = 0;
      write_coa(ctx);
    }
    ctx.trace(kNextAccountLabel);
    ++i;
  } while (i <= ctx.control.account_index_count);
}

}  // namespace tq
