#pragma once

#include <string_view>

#include "context/close_context.h"

namespace tq {

void update_employees(CloseContext& ctx);     // UPDATEEMPLOYEES
void update_payees(CloseContext& ctx);        // UPDATEPAYEE
void terminate_employees(CloseContext& ctx);  // inTerminateEmployees

// The files the terminated-employee removal writes besides the employee files: the
// new pair it fills, and the names the previous pair is then kept under.
inline constexpr std::string_view kTerminationFiles[] = {"\\NEWEMP.IDX", "\\NEWEMP.FIL",
                                                         "\\oldemp.idx", "\\oldemp.fil"};

}  // namespace tq
