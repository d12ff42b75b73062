#include "payroll/payee_file.h"

#include "records/payee_record.h"

namespace tq {

namespace {
constexpr std::string_view kReadLabel = "READPAYEE";
constexpr std::string_view kWriteLabel = "WRITEPAYEE";
}  // namespace

Bytes read_payee(CloseContext& ctx, std::int32_t record_number) {
  ctx.trace(kReadLabel);
  Bytes record = ctx.read(payee_files::kRecordSlot, record_number);
  record.resize(payee::kLength, 0);
  return record;
}

void write_payee(CloseContext& ctx, std::int32_t record_number, Bytes record) {
  ctx.trace(kWriteLabel);
  PayeeRecord payee = payee::decode(record);
  payee.current.fill(0);
  if (ctx.dates.clear_ytd) payee.year.fill(0);
  // An amount too large to store fails under the error policy: the trap reports
  // it, and while the trap is off (a demo close) the record is left unwritten.
  const bool stored = ctx.attempt([&] { record = payee::encode(payee, record); });

  if (!stored || ctx.demo()) return;
  ctx.write(payee_files::kRecordSlot, record_number, record);
}

}  // namespace tq
