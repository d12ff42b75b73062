#pragma once
// The host's exit statuses.

namespace tq::host {

inline constexpr int kExitOk = 0;              // every call returned
inline constexpr int kExitFailure = 1;         // any other failure of the host
inline constexpr int kExitUsage = 2;           // the command line does not fit
inline constexpr int kExitScriptMismatch = 3;  // the script did not fit

}  // namespace tq::host
