#pragma once
// Whether the close of a client would go through, told without asking or changing
// anything: the close's own checks, in its order (run_close_checks), on a file
// layer that changes nothing (platform/look_only_file_system.h, with the client's
// files staged in memory from the start, so that what the close makes empty when
// missing is made only there) and an operator that accepts what the close
// proposes: OK to the confirmation and to the report status, Yes to the clearing
// questions, the proposed new processing date as it stands. The lock is only
// looked at, and the mark of an unfinished close only read.

#include <string>
#include <vector>

#include "context/close_outcome.h"
#include "platform/file_system.h"

namespace tq {

struct CloseCheck {
  enum class Verdict {
    kReady,          // every check passes: the close would run
    kFinishesClose,  // the next close finishes an interrupted close, and ends
    kRefused,        // a check refuses the close
    kHeldFile,       // a file is held by another program: the close would wait for it
    kDateRefused,    // the proposed new processing date is not accepted
    kError,          // the close would stop in its error trap
  };
  Verdict verdict = Verdict::kReady;
  CloseOutcome outcome;     // how the close's call would end (completed: ready)
  std::string client_name;  // as read from the client file, when it was read

  // kReady: the period the close would close (two digits), the new processing
  // date it proposes (MMDDYY), and what it would clear, erase and remove.
  std::string period, new_processing_date;
  bool clears_qtd = false, clears_ytd = false;
  bool erases_ytd_detail = false;      // the new period is the first of the fiscal year
  bool removes_terminated = false;     // YTD cleared, and an employee has left
  bool clears_unfinished = false;      // a mark of a close stopped before its commit goes
  std::vector<std::string> unprinted;  // the report status lines, as the close shows them

  // kFinishesClose: the period and new processing date of the close finished.
  std::string finished_period, finished_date;

  // Not ready: the message the close would end with, and its headline and detail
  // (its first line, and the others up to the way back to the menu, trimmed).
  std::string title, message;
  std::string headline, detail;
  std::vector<std::string> damage;  // damaged books: every damage found
};

// Checks the close of the client `client_code` (as the close is called: relative
// to the folder `files` resolves names in). `files` is only looked through.
CloseCheck check_close(FileSystem& files, const std::string& client_code);

}  // namespace tq
