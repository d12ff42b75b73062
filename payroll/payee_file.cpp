#include "payroll/payee_file.h"

#include "records/payee_record.h"

namespace tq {

namespace {
constexpr std::string_view kReadLabel = "READPAYEE";
constexpr std::string_view kWriteLabel = "WRITEPAYEE";
}  // namespace

void read_payee(CloseContext& ctx, std::int32_t record_number) {
  ctx.trace(kReadLabel);
  PayrollState& pay = ctx.payroll;
  pay.record = ctx.read(payee_files::kRecordSlot, record_number);
  pay.record.resize(payee::kLength, 0);
  const PayeeRecord payee = payee::decode(pay.record);
  pay.payee_current = payee.current;
  pay.payee_year = payee.year;
}

void write_payee(CloseContext& ctx, std::int32_t record_number) {
  ctx.trace(kWriteLabel);
  PayrollState& pay = ctx.payroll;
  pay.payee_current.fill(0);
  if (ctx.dates.clear_ytd) pay.payee_year.fill(0);
  // An amount too large to store fails under the error policy: the trap reports
  // it, and while the trap is off (a demo close) the record is left unwritten.
  const PayeeRecord payee{pay.payee_current, pay.payee_year};
  const bool stored = ctx.attempt([&] { pay.record = payee::encode(payee, pay.record); });

  if (!stored || ctx.demo()) return;
  ctx.write(payee_files::kRecordSlot, record_number, pay.record);
}

}  // namespace tq
