#include "payroll/employee_file.h"

#include <algorithm>
#include <string>

#include "records/date_text.h"
#include "records/employee_record.h"
#include "records/fields.h"

namespace tq {

namespace {

constexpr std::string_view kReadLabel = "READEMPLOYEES";
constexpr std::string_view kWriteLabel = "WRITEEMPLOYEES";

bool is_no_date(std::string_view date) {
  const bool all_nul = std::all_of(date.begin(), date.end(), [](char c) { return c == '\0'; });
  return all_nul || trim(date).empty() || date_part(date, 0) == 0 || date_part(date, 4) == 0;
}

}  // namespace

bool left_before(std::string_view termination_date, std::string_view new_processing_date) {
  if (is_no_date(termination_date)) return false;
  const int month_left = date_part(termination_date, 0);
  const int year_left = date_part(termination_date, 4);
  const int month_new = date_part(new_processing_date, 0);
  const int year_new = date_part(new_processing_date, 4);
  if (12 * year_new + month_new > 12 * year_left + month_left) return true;
  return year_left == 99 && year_new == 0;  // the turn of the century
}

void read_employee(CloseContext& ctx, std::int32_t record_number) {
  ctx.trace(kReadLabel);
  PayrollState& pay = ctx.payroll;
  pay.record = ctx.read(employee_files::kRecordSlot, record_number);
  pay.record.resize(employee::kLength, 0);
  const EmployeeRecord employee = employee::decode(pay.record);
  pay.employee_current = employee.current;
  pay.employee_quarter = employee.quarter;
  pay.employee_year = employee.year;
  if (left_before(employee.termination_date, ctx.dates.new_processing_date)) {
    pay.terminated_employee = true;
  }
}

void write_employee(CloseContext& ctx, std::int32_t record_number) {
  ctx.trace(kWriteLabel);
  PayrollState& pay = ctx.payroll;
  const bool clear_quarter = ctx.dates.clear_qtd || ctx.dates.clear_ytd;
  const bool clear_year = ctx.dates.clear_ytd;

  // The single amounts are never decoded: cleared, or left with the bytes read.
  clear_field(pay.record, employee::kCurrentSingle);
  if (clear_quarter) clear_field(pay.record, employee::kQuarterSingle);
  if (clear_year) clear_field(pay.record, employee::kYearSingle);

  pay.employee_current.fill(0);
  if (clear_quarter) pay.employee_quarter.fill(0);
  if (clear_year) pay.employee_year.fill(0);
  // An amount too large to store fails under the error policy: the trap reports
  // it, and while the trap is off (a demo close) the record is left unwritten.
  EmployeeRecord employee = employee::decode(pay.record);
  employee.current = pay.employee_current;
  employee.quarter = pay.employee_quarter;
  employee.year = pay.employee_year;
  const bool stored = ctx.attempt([&] { pay.record = employee::encode(employee, pay.record); });

  if (!stored || ctx.demo()) return;
  ctx.write(employee_files::kRecordSlot, record_number, pay.record);
}

}  // namespace tq
