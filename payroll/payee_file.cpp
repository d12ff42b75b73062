#include "payroll/payee_file.h"

#include "payroll/amount_groups.h"
#include "records/record_layouts.h"

namespace tq {

void read_payee(CloseContext& ctx) {
  ctx.trace("READPAYEE");
  PayrollState& pay = ctx.payroll;
  pay.record = ctx.read(payee_files::kRecordSlot, pay.record_number);
  pay.record.resize(payee::kLength, 0);
  decode_group(pay.record, payee::kCurrent, pay.payee_current);
  decode_group(pay.record, payee::kYear, pay.payee_year);
}

void write_payee(CloseContext& ctx) {
  ctx.trace("WRITEPAYEE");
  PayrollState& pay = ctx.payroll;
  pay.payee_current.fill(0);
  if (ctx.dates.clear_ytd) pay.payee_year.fill(0);
  // An amount too large to store fails under the error policy: the trap reports
  // it, and while the trap is off (a demo close) the record is left unwritten.
  const bool stored = ctx.attempt([&] {
    store_group(pay.record, payee::kCurrent, pay.payee_current);
    store_group(pay.record, payee::kYear, pay.payee_year);
  });

  if (!stored || ctx.demo()) return;
  ctx.write(payee_files::kRecordSlot, pay.record_number, pay.record);
}

}  // namespace tq
