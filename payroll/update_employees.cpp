// UPDATEEMPLOYEES: clears the period's payroll amounts of every employee.
#include <utility>

#include "payroll/employee_file.h"
#include "payroll/payroll_close.h"
#include "records/employee_record.h"
#include "records/fields.h"
#include "records/index_entry.h"

namespace tq {

namespace {
constexpr std::string_view kUpdateLabel = "UPDATEEMPLOYEES";
}  // namespace

// Walks the index, not the record file, so a record no entry points to stays untouched. Must run
// before terminate_employees, which acts on the flag set here.
void update_employees(CloseContext& ctx) {
  using namespace employee_files;
  ctx.trace(kUpdateLabel);
  ctx.close_all();  // the ledger files too
  ctx.open(kIndexSlot, kIndex, index_entry::kLength);
  ctx.open(kRecordSlot, kRecords, employee::kLength);

  const std::int16_t count = ctx.entry_count(kIndexSlot);
  for (int entry = 1; entry <= count; ++entry) {
    const Bytes index = ctx.read(kIndexSlot, entry);
    const std::int16_t record_number = get_i16(index, index_entry::kRecordNumber);
    if (record_number == 0) continue;  // entry not in use
    EmployeeAsRead read = read_employee(ctx, record_number);
    // One leaver is enough to set the flag; terminate_employees resets it.
    if (read.left) ctx.payroll.terminated_employee = true;
    // Leavers are cleared and written back too, since terminate_employees reads these files again
    // to drop them.
    write_employee(ctx, record_number, std::move(read.record));
  }

  ctx.close(kIndexSlot);
  ctx.close(kRecordSlot);
  ctx.close_log += "UPDATED EMPLOYEE FILE\r\n";
}

}  // namespace tq
