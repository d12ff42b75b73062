// UPDATEEMPLOYEES: clears the period's payroll amounts of every employee.
#include "payroll/employee_file.h"
#include "payroll/payroll_close.h"
#include "records/fields.h"
#include "records/record_layouts.h"

namespace tq {

void update_employees(CloseContext& ctx) {
  using namespace employee_files;
  ctx.trace("UPDATEEMPLOYEES");
  ctx.close_all();  // the ledger files too
  ctx.open(kIndexSlot, kIndex, index_entry::kLength);
  ctx.open(kRecordSlot, kRecords, employee::kLength);

  const std::int16_t count = ctx.entry_count(kIndexSlot);
  for (int entry = 1; entry <= count; ++entry) {
    const Bytes index = ctx.read(kIndexSlot, entry);
    const std::int16_t record_number = get_i16(index, index_entry::kRecordNumber);
    if (record_number == 0) continue;  // entry not in use
    ctx.payroll.record_number = record_number;
    read_employee(ctx);
    write_employee(ctx);
  }

  ctx.close(kIndexSlot);
  ctx.close(kRecordSlot);
  ctx.close_log += "UPDATED EMPLOYEE FILE\r\n";
}

}  // namespace tq
