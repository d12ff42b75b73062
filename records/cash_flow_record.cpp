#include "records/cash_flow_record.h"

#include <algorithm>
#include <vector>

#include "records/chart_of_accounts.h"  // periods_per_year, shared with the accounts
#include "records/fields.h"
#include "records/packed_amount.h"
#include "records/record_layouts.h"

namespace tq {

void read_cash_flow_line(CloseContext& ctx, std::int32_t record_number, CashFlowLine& line) {
  ctx.trace("9010:mclose");
  WorkingCopy& work = ctx.work;
  work.record_number = record_number;
  work.record = ctx.read(cash_flow_files::kRecordSlot, record_number);
  work.record.resize(cash_flow::kLength, 0);
  line.description = get_text(work.record, cash_flow::kDescription, 30);
  line.type_codes = get_text(work.record, cash_flow::kTypeCodes, cash_flow::kTypeCodesWidth);
  work.account = get_text(work.record, cash_flow::kNumber, 6);
  if (!is_r_marked(line.type_codes)) return;

  const std::span<const std::uint8_t> current(work.record.data() + cash_flow::kCurrent,
                                              3 * kPackedSize);
  work.period_debits = decode_amount(current, 1);
  work.period_credits = decode_amount(current, 2);
  work.period_adjustments = decode_amount(current, 3);

  const std::span<const std::uint8_t> history(work.record.data() + cash_flow::kHistory,
                                              14 * kPackedSize);
  const int n = periods_per_year(ctx);
  for (int i = 1; i <= n + 1; ++i) work.history[i] = decode_amount(history, i);
  if (n == 12) work.history[14] = 0;
}

void write_cash_flow_line(CloseContext& ctx, const CashFlowLine& line) {
  ctx.trace("WRITECIP");
  WorkingCopy& work = ctx.work;
  const int n = periods_per_year(ctx);
  // Entries 1 to N + 1, then zero amounts up to the field's 14.
  std::vector<double> entries(14, 0.0);
  std::copy_n(work.history.begin() + 1, n + 1, entries.begin());
  // An amount too large to store fails under the error policy: the trap reports
  // it, and while the trap is off (a demo close) the line is left unwritten.
  std::vector<std::uint8_t> history;
  if (!ctx.attempt([&] { history = encode_run(entries); })) return;

  Bytes& record = work.record;
  record.assign(cash_flow::kLength, 0);  // the current amounts leave the close as zero
  std::copy(history.begin(), history.end(),
            record.begin() + static_cast<std::ptrdiff_t>(cash_flow::kHistory));
  put_text(record, cash_flow::kDescription, 30, line.description);
  put_text(record, cash_flow::kTypeCodes, cash_flow::kTypeCodesWidth, line.type_codes);
  put_text(record, cash_flow::kNumber, 6, work.account);

  if (!is_r_marked(line.type_codes) || ctx.demo()) return;
  ctx.write(cash_flow_files::kRecordSlot, work.record_number, record);
}

}  // namespace tq
