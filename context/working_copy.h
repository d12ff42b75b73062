#pragma once
// The close's in-memory copy of the chart-of-accounts or cash-flow record being
// processed. One copy serves both files, as the close shares it between them.

#include <array>
#include <cstdint>
#include <string>

#include "platform/file_slots.h"

namespace tq {

struct WorkingCopy {
  Bytes record;  // the record as read, whole
  std::int32_t record_number = 0;
  std::string account;               // 6 characters
  std::string description;           // 30 characters
  std::string type_codes;            // 27 (accounts) or 25 (cash-flow lines)
  double period_debits = 0;          // current amount 1
  double period_credits = 0;         // current amount 2
  double period_adjustments = 0;     // current amount 3
  std::array<double, 15> history{};  // entries 1..14 (index 0 unused)
  std::string prior_year;            // 65 raw bytes (accounts only)
};

// "R" in position 1 or 12 of the type codes.
bool is_r_marked(const std::string& type_codes);

}  // namespace tq
