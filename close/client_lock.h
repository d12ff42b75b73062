#pragma once
// One close of a client at a time. Before the close reads anything of the client,
// it makes sure there is a client at all and takes the client's close lock, which
// it holds until the call returns; the system lets go of it when the holder dies.

#include "context/close_context.h"

namespace tq {

// The client's lock file: hidden, so that it is never copied into "prior" or taken
// for a client file, and removed when the lock is let go.
inline constexpr const char* kCloseLockName = "\\.CLOSELOCK";

// Ends the call with a message titled with the close title when the client file
// is missing or empty (nothing is created then), when another close of the
// client holds the lock, or when the client's folder does not let the lock file be
// made (nothing is made in a folder the close could not write). Otherwise the lock
// is held by ctx until the call ends. A check-only run only looks at the lock
// (FileSystem::look_at_lock) and refuses as the close would.
void lock_client(CloseContext& ctx);

}  // namespace tq
