#pragma once

#include "context/close_context.h"

namespace tq {

void update_employees(CloseContext& ctx);     // UPDATEEMPLOYEES
void update_payees(CloseContext& ctx);        // UPDATEPAYEE
void terminate_employees(CloseContext& ctx);  // inTerminateEmployees

}  // namespace tq
