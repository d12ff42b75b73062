#pragma once
// The employee files and the steps that read and write one employee record.

#include <cstdint>
#include <string_view>

#include "context/close_context.h"

namespace tq {

namespace employee_files {
inline constexpr std::string_view kIndex = "\\EMPLOYEE.IDX";
inline constexpr std::string_view kRecords = "\\EMPLOYEE.FIL";
inline constexpr int kIndexSlot = 1;
inline constexpr int kRecordSlot = 2;
}  // namespace employee_files

// The termination test: true when the termination date (MMDDYY) lies in a month
// before the month of the new processing date, in two-digit years, or in year 99
// when the new date lies in year 00. A blank or zero date, and one whose month or
// year reads as 0, is no termination.
bool left_before(std::string_view termination_date, std::string_view new_processing_date);

struct EmployeeAsRead {
  Bytes record;       // whole; zeros where the read gave nothing
  bool left = false;  // the termination test says the employee left
};

// READEMPLOYEES: reads record `record_number` of the employee file (slot 2) and
// applies the termination test to it.
EmployeeAsRead read_employee(CloseContext& ctx, std::int32_t record_number);

// WRITEEMPLOYEES: clears the current amounts of the record, and the quarter-to-date
// and year-to-date amounts as the clearing flags ask, and writes it back under the
// record number it was read from (not in demo mode).
void write_employee(CloseContext& ctx, std::int32_t record_number, Bytes record);

}  // namespace tq
