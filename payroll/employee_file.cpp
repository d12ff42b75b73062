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

EmployeeAsRead read_employee(CloseContext& ctx, std::int32_t record_number) {
  ctx.trace(kReadLabel);
  EmployeeAsRead read;
  read.record = ctx.read(employee_files::kRecordSlot, record_number);
  read.record.resize(employee::kLength, 0);
  read.left =
      left_before(text_at(read.record, employee::kTerminationDate), ctx.dates.new_processing_date);
  return read;
}

void write_employee(CloseContext& ctx, std::int32_t record_number, Bytes record) {
  ctx.trace(kWriteLabel);
  const bool clear_quarter = ctx.dates.clear_qtd || ctx.dates.clear_ytd;
  const bool clear_year = ctx.dates.clear_ytd;

  // The single amounts are never decoded: cleared, or left with the bytes read.
  clear_field(record, employee::kCurrentSingle);
  if (clear_quarter) clear_field(record, employee::kQuarterSingle);
  if (clear_year) clear_field(record, employee::kYearSingle);

  EmployeeRecord employee = employee::decode(record);
  employee.current.fill(0);
  if (clear_quarter) employee.quarter.fill(0);
  if (clear_year) employee.year.fill(0);
  // An amount too large to store fails under the error policy: the trap reports
  // it, and while the trap is off (a demo close) the record is left unwritten.
  const bool stored = ctx.attempt([&] { record = employee::encode(employee, record); });

  if (!stored || ctx.demo()) return;
  ctx.write(employee_files::kRecordSlot, record_number, record);
}

}  // namespace tq
