#pragma once
// The period-end close: one call runs every step in order on a fresh close context.

#include <string>

#include "close/library_values.h"
#include "platform/platform.h"

namespace tq {

// Closes the current period of the client (an empty code: the demonstration
// client, demo mode). Returns when the close has completed, was refused or
// cancelled, or a failure was reported; all files are closed then.
void run_close(Platform& platform, LibraryValues& lib, const std::string& client_code);

}  // namespace tq
