// Placeholder bodies until the cash-flow and receivables steps are written.
#include "records/cash_flow.h"
#include "records/receivables.h"

namespace tq {

void update_cip(CloseContext& ctx) { ctx.close_log += "UPDATED CIP FILE\r\n"; }
void receivables_step(CloseContext&) {}

}  // namespace tq
