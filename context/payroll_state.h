#pragma once
// What the payroll steps share.

namespace tq {

struct PayrollState {
  // An employee left before the new period's month: the year-end close removes
  // the employees who left.
  bool terminated_employee = false;
};

}  // namespace tq
