#pragma once
// The error trap of the close: the one place where a failure that ends the call
// becomes its message. The driver catches tq::Failure once and runs the trap.

#include <string>

#include "context/close_outcome.h"
#include "platform/failure.h"

namespace tq {

class CloseContext;

// The trap's message for a failure code: "File <name> error ", "File: <name>" or
// "Error  <code>", each followed by " -- Click OK to exit ".
std::string error_trap_message(int failure_code, const std::string& current_file_name);

// The line after the trap's message that says what became of the books: nothing
// for books left as the steps left them.
std::string books_line(Books books);

// Closes all files and shows the message and the line about the books, titled with
// the trace label, with one OK button. The caller then ends the call.
void run_error_trap(CloseContext& ctx, const Failure& failure, Books books = Books::kAsLeft);

}  // namespace tq
