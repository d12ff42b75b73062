/*
 * Takes the termination date and 27 payroll amounts out of an employee record and puts them back
 * into a copy of the original, which carries the remaining bytes.
 */
#include "records/employee_record.h"

namespace tq::employee {

EmployeeRecord decode(std::span<const std::uint8_t> record) {
  // The three amount groups share one type, so only their order here keeps them apart.
  return {get_text(record, kTerminationDate), get_amounts<9>(record, kCurrent),
          get_amounts<9>(record, kQuarter), get_amounts<9>(record, kYear)};
}

std::vector<std::uint8_t> encode(const EmployeeRecord& value,
                                 std::span<const std::uint8_t> original) {
  std::vector<std::uint8_t> record = record_copy(original, kLength);
  put_text(record, kTerminationDate, value.termination_date);
  put_amounts(record, kCurrent, value.current);
  put_amounts(record, kQuarter, value.quarter);
  put_amounts(record, kYear, value.year);
  return record;
}

}  // namespace tq::employee
