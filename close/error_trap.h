#pragma once
// The error trap of the close: the one place where a failure that ends the call
// becomes its message. The driver catches tq::Failure once and runs the trap.

#include <string>

#include "platform/failure.h"

namespace tq {

class CloseContext;

// The trap's message for a failure code: "File <name> error ", "File: <name>" or
// "Error  <code>", each followed by " -- Click OK to exit ".
std::string error_trap_message(int failure_code, const std::string& current_file_name);

// Closes all files and shows the message, titled with the trace label, with one OK
// button. The caller then ends the call.
void run_error_trap(CloseContext& ctx, const Failure& failure);

}  // namespace tq
