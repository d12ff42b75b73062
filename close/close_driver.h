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

}  // namespace tq
