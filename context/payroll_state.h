#pragma once
// What the payroll steps share.

#include <array>
#include <cstdint>

#include "platform/file_slots.h"

namespace tq {

struct PayrollState {
  bool terminated_employee = false;  // an employee left before the new period's month
  Bytes record;                      // employee or payee record area, as read

  // The employee's three groups of nine payroll amounts, as decoded.
  std::array<double, 9> employee_current{};
  std::array<double, 9> employee_quarter{};
  std::array<double, 9> employee_year{};

  // The payee's two groups of ten amounts, as decoded.
  std::array<double, 10> payee_current{};
  std::array<double, 10> payee_year{};

  // Employees carried into the new pair by the terminated-employee removal; also
  // the record number of the last record written there.
  std::int16_t kept_count = 0;
};

}  // namespace tq
