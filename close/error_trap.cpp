/*
 * Turns a caught failure into one message box: the failure code picks the wording, the state of
 * the books may add a second line, and the files are closed before the box appears.
 */
#include "close/error_trap.h"

#include "context/close_context.h"

namespace tq {

std::string error_trap_message(int failure_code, const std::string& current_file_name) {
  std::string message;
  switch (failure_code) {
    case code::kBadFileSlot:
    case code::kFileNotFound:
    case code::kBadFileMode:
    case code::kFileAlreadyOpen:
      message = "File " + current_file_name + " error ";
      break;
    case code::kReadPastEnd:
      message = "File: " + current_file_name;
      break;
    default:
      // A lock reaches the trap only from the driver's own statements, where it is
      // reported like any other failure.
      message = "Error  " + std::to_string(failure_code);
  }
  return message + " -- Click OK to exit ";
}

// Each text starts with its own line break, so the caller can append it directly; kAsLeft gives an
// empty string and adds no blank line.
std::string books_line(Books books) {
  switch (books) {
    case Books::kUnchanged:
      return "\r\nThe books of this client were not changed.";
    case Books::kCommitted:
      return "\r\nThe changes of this close are recorded: the next close of this client "
             "completes them.";
    case Books::kAsLeft:
      break;
  }
  return "";
}

void run_error_trap(CloseContext& ctx, const Failure& failure, Books books) {
  // Built before close_all, so the file name shown is the one current when the trap was entered.
  const std::string message =
      error_trap_message(failure.code(), ctx.current_file_name) + books_line(books);
  ctx.close_all();
  ctx.ui().message_box(message, ctx.lib.trace_label, Buttons::kOk, Icon::kNone);
}

}  // namespace tq
