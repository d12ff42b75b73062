// UPDATEPAYEE: clears the period's amounts of every payee.
#include "payroll/payee_file.h"
#include "payroll/payroll_close.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/payee_record.h"

namespace tq {

namespace {
constexpr std::string_view kUpdateLabel = "UPDATEPAYEE";
}  // namespace

void update_payees(CloseContext& ctx) {
  using namespace payee_files;
  ctx.trace(kUpdateLabel);
  ctx.close_all();
  ctx.open(kIndexSlot, kIndex, index_entry::kLength);
  ctx.open(kRecordSlot, kRecords, payee::kLength);

  const std::int16_t count = ctx.entry_count(kIndexSlot);
  for (int entry = 1; entry <= count; ++entry) {
    const Bytes index = ctx.read(kIndexSlot, entry);
    const std::int16_t record_number = get_i16(index, index_entry::kRecordNumber);
    // A payee is only handled when its record number lies within the index count.
    if (record_number <= 0 || record_number > count) continue;
    write_payee(ctx, record_number, read_payee(ctx, record_number));
  }

  // The payee files stay open: the driver closes every file after this step.
  ctx.close_log += "UPDATED PAYEE FILE\r\n";
}

}  // namespace tq
