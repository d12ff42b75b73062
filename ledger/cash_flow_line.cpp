#include "ledger/cash_flow_line.h"

#include <algorithm>
#include <string_view>

#include "context/data_files.h"
#include "ledger/chart_of_accounts.h"  // periods_per_year, shared with the accounts
#include "records/cash_flow_record.h"

namespace tq {

namespace {

constexpr std::string_view kReadCashFlowLineLabel = "9010:mclose";
constexpr std::string_view kWriteCashFlowLineLabel = "WRITECIP";

}  // namespace

void read_cash_flow_line(CloseContext& ctx, std::int32_t record_number, CashFlowLine& line) {
  ctx.trace(kReadCashFlowLineLabel);
  WorkingCopy& work = ctx.work;
  work.record_number = record_number;
  ctx.read_into(kCashFlowSlot, record_number, work.record);
  work.record.resize(cash_flow::kLength, 0);
  const CashFlowRecord record = cash_flow::decode(work.record);
  line.description = record.description;
  line.type_codes = record.type_codes;
  work.account = record.number;
  if (!is_r_marked(line.type_codes)) return;

  work.period_debits = record.current[0];
  work.period_credits = record.current[1];
  work.period_adjustments = record.current[2];
  const int n = periods_per_year(ctx);
  for (int i = 1; i <= n + 1; ++i) work.history[i] = record.history[i - 1];
  if (n == 12) work.history[14] = 0;
}

void write_cash_flow_line(CloseContext& ctx, const CashFlowLine& line) {
  ctx.trace(kWriteCashFlowLineLabel);
  WorkingCopy& work = ctx.work;
  const int n = periods_per_year(ctx);
  // Entries 1 to N + 1, then zero amounts up to the field's 14; the current amounts
  // leave the close as zero.
  CashFlowRecord record{work.account, line.description, line.type_codes, {}, {}};
  std::copy_n(work.history.begin() + 1, n + 1, record.history.begin());
  // An amount too large to store fails under the error policy: the trap reports
  // it, and while the trap is off (a demo close) the line is left unwritten.
  Bytes encoded;
  if (!ctx.attempt([&] { encoded = cash_flow::encode(record); })) return;
  work.record = std::move(encoded);

  if (!is_r_marked(line.type_codes) || ctx.demo()) return;
  ctx.write(kCashFlowSlot, work.record_number, work.record);
}

}  // namespace tq
