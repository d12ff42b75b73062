// UPDATECIP: rolls every cash-flow line forward by the periods being closed.
#include "ledger/cash_flow_update.h"

#include <string>
#include <string_view>

#include "context/data_files.h"
#include "ledger/cash_flow_line.h"
#include "ledger/cash_flow_roll.h"
#include "ledger/chart_of_accounts.h"
#include "records/fields.h"
#include "records/index_entry.h"

namespace tq {

namespace {

constexpr std::string_view kCashFlowUpdateLabel = "UPDATECIP";
constexpr std::string_view kCashFlowUpdatedLabel = "5015:mclose";

// The same for every line of the close.
CashFlowRollTerms cash_flow_roll_terms(const CloseContext& ctx) {
  return {periods_per_year(ctx),
          closes_first_period(ctx.period.first_fiscal_month, ctx.period.new_period_month),
          ctx.dates.months_advanced};
}

// Rolls the line's history and writes the line back with its current amounts
// cleared.
void roll_line(CloseContext& ctx, const CashFlowLine& line, const CashFlowRollTerms& terms) {
  WorkingCopy& work = ctx.work;
  work.history =
      roll_cash_flow_line(work.history, work.period_debits, work.period_adjustments, terms);
  work.period_debits = work.period_credits = work.period_adjustments = 0;
  write_cash_flow_line(ctx, line);
}

}  // namespace

void update_cip(CloseContext& ctx) {
  CashFlowLine line;
  const CashFlowRollTerms terms = cash_flow_roll_terms(ctx);
  ctx.trace(kCashFlowUpdateLabel);
  // The ledger has been rewritten by now, so the journal balance is not checked
  // again.
  ctx.close_all();
  open_data_files(ctx, BalanceCheck::kSkip);
  int entry = 1;
  do {
    // The data files stay open, shared with nobody, from one line to the next, so
    // nothing but this update can change them: each line finds them as a fresh
    // opening would, control record and index counts included. A failure is
    // reported under the label and file name an opening leaves.
    if (entry > 1) leave_marks_of_data_file_opening(ctx);
    const std::int16_t record_number =
        index_entry::decode(ctx.read(kCashFlowIndexSlot, entry)).record_number;
    if (record_number != 0) {
      read_cash_flow_line(ctx, record_number, line);
      const bool deleted = trim_right(line.description) == "***DELETED***";
      if (!deleted && is_r_marked(line.type_codes)) roll_line(ctx, line, terms);
    }
    ++entry;
  } while (entry <= ctx.control.cash_flow_index_count);

  ctx.trace(kCashFlowUpdatedLabel);
  ctx.close_log += "UPDATED CIP FILE\r\n";
  ctx.close_all();
}

}  // namespace tq
