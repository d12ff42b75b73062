#pragma once
// The three entries of the library in portable form. The Windows exports and the
// Linux host both call these.

#include <cstdint>
#include <string>

#include "context/close_outcome.h"
#include "platform/library_values.h"
#include "platform/platform.h"

namespace tq {

// The library-wide values: one set for as long as the library is loaded.
LibraryValues& library_values();

// Closes the current period of the client; the code is read once, never written
// back. Says how the close ended.
CloseOutcome closemo(Platform& platform, const std::string& client_code);
// The same for a code given as a C text; a null text counts as the empty text.
CloseOutcome closemo(Platform& platform, const char* client_code);
// Shows the change-client dialog; the chosen client code, or empty text.
std::string getcli(Platform& platform);
// Shows Quick-Calc; the final total in hundredths as text (" 1234", "-500", " 0").
std::string calcit(Platform& platform, std::int32_t owner_window);

}  // namespace tq
