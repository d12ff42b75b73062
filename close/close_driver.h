#pragma once
// The period-end close: one call runs every step in order on a fresh close context.

#include <string>

#include "context/close_outcome.h"
#include "platform/library_values.h"
#include "platform/platform.h"

namespace tq {

// Closes the current period of the client (an empty code: the demonstration
// client, demo mode). Returns when the close has completed, was refused or
// cancelled, or a failure was reported, and says which; all files are closed then.
CloseOutcome run_close(Platform& platform, LibraryValues& lib, const std::string& client_code);

class CloseContext;

// The close's checks, in its order: every step up to and including the new
// processing date and the checks of the files the close will change, before the
// period backups. The close runs them first.
void run_close_checks(CloseContext& ctx);

// The checks alone on a context whose client code is set, in check-only mode
// (CloseContext::check_only): each way out of them ends as the close's call would
// (completed: every check passed). Every change of the client's files stays in the
// staged image, which goes with the context (what the checks passed may still be
// read through it); the caller gives a file system and an operator that change
// and ask nothing (close/close_check.h).
CloseOutcome run_close_checks_only(CloseContext& ctx);

}  // namespace tq
