#pragma once
// The ledger close steps, in the order the driver runs them.

#include "close/close_context.h"

namespace tq {

void reset_check_control_and_back_up(CloseContext& ctx);  // check control, "prior" copy
void collect_journal_list(CloseContext& ctx);
void roll_forward(CloseContext& ctx);
void capital_pass(CloseContext& ctx);
void carry_forward_and_complete(CloseContext& ctx);

}  // namespace tq
