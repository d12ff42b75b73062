#pragma once
// What the payroll steps share.

#include <array>
#include <cstdint>

#include "platform/file_slots.h"

namespace tq {

struct PayrollState {
  bool terminated_employee = false;  // an employee left before the new period's month
  Bytes record;                      // employee or payee record area, as read
  std::int32_t record_number = 0;
};

}  // namespace tq
