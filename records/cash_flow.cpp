// UPDATECIP: rolls every cash-flow line forward by the periods being closed.
#include "records/cash_flow.h"

#include <string>

#include "close/data_files.h"
#include "records/cash_flow_record.h"
#include "records/chart_of_accounts.h"
#include "records/fields.h"
#include "records/record_layouts.h"

namespace tq {

namespace {

// Every entry moves one period back; entry 1 keeps its value.
void shift_history(WorkingCopy& work, int periods) {
  for (int i = periods; i >= 1; --i) work.history[i + 1] = work.history[i];
}

// The period just closed is the first of a fiscal year when the next period ends
// in the month after the first fiscal month.
bool closes_first_period(const CloseContext& ctx) {
  const int first = ctx.period.first_fiscal_month;
  const int following = first >= 12 ? 1 : first + 1;
  return ctx.period.new_period_month == following;
}

void roll_line(CloseContext& ctx, const CashFlowLine& line) {
  WorkingCopy& work = ctx.work;
  const int periods = periods_per_year(ctx);
  shift_history(work, periods);
  if (closes_first_period(ctx)) {
    work.history[1] = work.period_debits;
    work.history[2] += work.period_adjustments;  // they belong to the year before
  } else {
    work.history[1] += work.period_debits + work.period_adjustments;
  }
  // Each skipped period repeats the latest cumulative amount.
  for (int skipped = 1; skipped < ctx.dates.months_advanced; ++skipped) {
    shift_history(work, periods);
  }
  work.period_debits = work.period_credits = work.period_adjustments = 0;
  write_cash_flow_line(ctx, line);
}

}  // namespace

void update_cip(CloseContext& ctx) {
  using namespace cash_flow_files;
  CashFlowLine line;
  int entry = 1;
  do {
    ctx.trace("UPDATECIP");
    // Each entry is handled on freshly opened files. The ledger has been rewritten
    // by now, so the journal balance is not checked again.
    ctx.close_all();
    open_data_files(ctx, BalanceCheck::kSkip);
    const Bytes index = ctx.read(kIndexSlot, entry);
    const std::int16_t record_number = get_i16(index, index_entry::kRecordNumber);
    if (record_number != 0) {
      read_cash_flow_line(ctx, record_number, line);
      const bool deleted = trim_right(line.description) == "***DELETED***";
      if (!deleted && is_r_marked(line.type_codes)) roll_line(ctx, line);
    }
    ++entry;
  } while (entry <= ctx.control.cash_flow_index_count);

  ctx.trace("5015:mclose");
  ctx.close_log += "UPDATED CIP FILE\r\n";
  ctx.close_all();
}

}  // namespace tq
