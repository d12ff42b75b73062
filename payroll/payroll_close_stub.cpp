// Placeholder bodies until the payroll steps are written.
#include "payroll/payroll_close.h"

namespace tq {

void update_employees(CloseContext& ctx) { ctx.close_log += "UPDATED EMPLOYEE FILE\r\n"; }
void update_payees(CloseContext& ctx) { ctx.close_log += "UPDATED PAYEE FILE\r\n"; }
void terminate_employees(CloseContext&) {}

}  // namespace tq
