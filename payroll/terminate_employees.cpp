// inTerminateEmployees: at a year end, drops the employees who left before the new
// period's month. The kept employees go into a new pair of files, the previous pair
// is kept as "oldemp", and the new pair takes the employee files' names.
#include "payroll/employee_file.h"
#include "payroll/payroll_close.h"
#include "records/employee_record.h"
#include "records/fields.h"
#include "records/index_entry.h"

namespace tq {

namespace {

constexpr std::string_view kLabel = "inTerminateEmployees";
constexpr std::string_view kEndLabel = "ENDOF Terminate Employees";
constexpr int kNewIndexSlot = 3;
constexpr int kNewRecordSlot = 4;

// Opens a new file emptied: files left by an interrupted earlier run must not
// carry stale records into the employee file.
void open_emptied(CloseContext& ctx, int slot, std::string_view fixed_name, int record_length) {
  FileSlots& slots = ctx.slots();
  const std::string path = ctx.client_file(fixed_name);
  ctx.current_file_name = path;
  ctx.attempt([&] {
    slots.open(slot, path, record_length, Access::kReadWrite, Share::kExclusive,
               Creation::kCreateOrTruncate);
  });
}

// Copies every employee who stays into the new pair; returns how many stayed.
std::int16_t copy_kept_employees(CloseContext& ctx) {
  using namespace employee_files;
  std::int16_t kept = 0;  // also the record number of the last one written
  const std::int16_t count = ctx.entry_count(kIndexSlot);
  for (int entry = 1; entry <= count; ++entry) {
    Bytes index = ctx.read(kIndexSlot, entry);
    const std::int16_t record_number = get_i16(index, index_entry::kRecordNumber);
    if (record_number == 0) continue;  // entries not in use are not carried

    const EmployeeAsRead read = read_employee(ctx, record_number);
    ctx.trace(kLabel);
    if (!read.left) {
      ++kept;
      put_i16(index, index_entry::kRecordNumber, kept);
      ctx.write(kNewIndexSlot, kept, index);
      ctx.write(kNewRecordSlot, kept, read.record);
    }
  }
  return kept;
}

void close_payroll_slots(CloseContext& ctx) {
  for (int slot = 1; slot <= 4; ++slot) ctx.close(slot);
}

// The order matters: each state a failure can leave keeps every employee under
// one of the names.
void replace_employee_files(CloseContext& ctx) {
  ctx.delete_by_pattern(ctx.client_file("\\oldemp.idx"));
  ctx.delete_by_pattern(ctx.client_file("\\oldemp.fil"));
  ctx.rename(ctx.client_file("\\employee.idx"), ctx.client_file("\\oldemp.idx"));
  ctx.rename(ctx.client_file("\\employee.fil"), ctx.client_file("\\oldemp.fil"));
  ctx.rename(ctx.client_file("\\NEWEMP.fil"), ctx.client_file("\\employee.fil"));
  ctx.rename(ctx.client_file("\\NEWEMP.IDX"), ctx.client_file("\\employee.idx"));
}

}  // namespace

void terminate_employees(CloseContext& ctx) {
  using namespace employee_files;
  ctx.trace(kLabel);
  if (ctx.dates.clear_ytd && ctx.payroll.terminated_employee && !ctx.demo()) {
    close_payroll_slots(ctx);
    ctx.open(kIndexSlot, kIndex, index_entry::kLength);
    ctx.open(kRecordSlot, kRecords, employee::kLength);
    open_emptied(ctx, kNewIndexSlot, "\\NEWEMP.IDX", index_entry::kLength);
    open_emptied(ctx, kNewRecordSlot, "\\NEWEMP.FIL", employee::kLength);

    const std::int16_t kept = copy_kept_employees(ctx);
    close_payroll_slots(ctx);
    // With nobody kept nothing is replaced: every employee stays.
    if (kept > 0) replace_employee_files(ctx);
  }
  ctx.payroll.terminated_employee = false;
  ctx.trace(kEndLabel);
}

}  // namespace tq
