#pragma once
// The host's exit statuses. A run whose calls all returned exits with the status
// of the gravest way a close ended: an error trap over a refusal over a cancel.

#include "context/close_outcome.h"

namespace tq::host {

inline constexpr int kExitOk = 0;              // every call returned; every close completed
inline constexpr int kExitFailure = 1;         // any other failure of the host
inline constexpr int kExitUsage = 2;           // the command line does not fit
inline constexpr int kExitScriptMismatch = 3;  // the script did not fit
inline constexpr int kExitCancelled = 4;       // a close was cancelled by the operator
inline constexpr int kExitRefused = 5;         // a close was refused by one of its checks
inline constexpr int kExitErrorTrap = 6;       // a close ended in the error trap

// kExitOk for a completed close (in demo mode too, or an interrupted one finished), else the status
// of its end.
inline int exit_status_of(const CloseOutcome& outcome) {
  switch (outcome.end) {
    case CloseEnd::kCompleted:
    case CloseEnd::kDemo:
    case CloseEnd::kRecovered:  // an interrupted close finished: the client is closed
      return kExitOk;
    case CloseEnd::kCancelled:
      return kExitCancelled;
    case CloseEnd::kRefused:
      return kExitRefused;
    case CloseEnd::kErrorTrap:
      return kExitErrorTrap;
  }
  return kExitFailure;
}

}  // namespace tq::host
