#include "payroll/employee_file.h"

#include <algorithm>
#include <string>

#include "payroll/amount_groups.h"
#include "records/fields.h"
#include "records/numbers.h"
#include "records/record_layouts.h"

namespace tq {

namespace {

// A date part as the 16-bit integer its two characters give.
int date_part(std::string_view date, std::size_t position) {
  if (date.size() <= position) return 0;
  return static_cast<int>(round_half_even(numeric_value(date.substr(position, 2))));
}

bool is_no_date(std::string_view date) {
  const bool all_nul = std::all_of(date.begin(), date.end(), [](char c) { return c == '\0'; });
  return all_nul || trim(date).empty() || date_part(date, 0) == 0 || date_part(date, 4) == 0;
}

void clear_single(Bytes& record, std::size_t offset) {
  std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(offset), kPackedSize, 0);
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

void read_employee(CloseContext& ctx) {
  ctx.trace("READEMPLOYEES");
  PayrollState& pay = ctx.payroll;
  pay.record = ctx.read(employee_files::kRecordSlot, pay.record_number);
  pay.record.resize(employee::kLength, 0);
  decode_group(pay.record, employee::kCurrent, pay.employee_current);
  decode_group(pay.record, employee::kQuarter, pay.employee_quarter);
  decode_group(pay.record, employee::kYear, pay.employee_year);
  const std::string termination = get_text(pay.record, employee::kTerminationDate, 6);
  if (left_before(termination, ctx.dates.new_processing_date)) pay.terminated_employee = true;
}

void write_employee(CloseContext& ctx) {
  ctx.trace("WRITEEMPLOYEES");
  PayrollState& pay = ctx.payroll;
  const bool clear_quarter = ctx.dates.clear_qtd || ctx.dates.clear_ytd;
  const bool clear_year = ctx.dates.clear_ytd;

  // The single amounts are never decoded: cleared, or left with the bytes read.
  clear_single(pay.record, employee::kCurrentSingle);
  if (clear_quarter) clear_single(pay.record, employee::kQuarterSingle);
  if (clear_year) clear_single(pay.record, employee::kYearSingle);

  pay.employee_current.fill(0);
  if (clear_quarter) pay.employee_quarter.fill(0);
  if (clear_year) pay.employee_year.fill(0);
  // An amount too large to store fails under the error policy: the trap reports
  // it, and while the trap is off (a demo close) the record is left unwritten.
  const bool stored = ctx.attempt([&] {
    store_group(pay.record, employee::kCurrent, pay.employee_current);
    store_group(pay.record, employee::kQuarter, pay.employee_quarter);
    store_group(pay.record, employee::kYear, pay.employee_year);
  });

  if (!stored || ctx.demo()) return;
  ctx.write(employee_files::kRecordSlot, pay.record_number, pay.record);
}

}  // namespace tq
