#pragma once
// One line of the cash-flow file "TQCIP.": its read step and WRITECIP. The
// account number, the three current amounts and the history live in the close's
// working copy (shared with the chart of accounts); the line's description and
// type codes are held apart.

#include <cstdint>
#include <string>

#include "context/close_context.h"

namespace tq {

struct CashFlowLine {
  std::string description;  // 30 characters
  std::string type_codes;   // 25 characters
};

// "9010:mclose": reads the record into the working copy. For an R-marked line it
// decodes the current amounts and history entries 1 to N + 1 (entry 14 is zero for
// a 12-period client); otherwise the amounts are left as they were.
void read_cash_flow_line(CloseContext& ctx, std::int32_t record_number, CashFlowLine& line);

// WRITECIP: writes the working copy back to its record number with the current
// amounts cleared; nothing is written for a line that is not R-marked or in demo
// mode.
void write_cash_flow_line(CloseContext& ctx, const CashFlowLine& line);

}  // namespace tq
