// Placeholder bodies until the ledger steps are written.
#include "ledger/ledger_close.h"

namespace tq {

void reset_check_control_and_back_up(CloseContext&) {}
void collect_journal_list(CloseContext&) {}
void roll_forward(CloseContext&) {}
void capital_pass(CloseContext&) {}
void carry_forward_and_complete(CloseContext& ctx) { ctx.close_log = "UPDATED MONTH\r\n"; }

}  // namespace tq
