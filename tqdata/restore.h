#pragma once
// Puts back a client whose close did not finish, from the restore point that
// close left: the files it copied into "prior" and its mark (the check control
// file as it was, and the names copied). Afterwards the client folder holds its
// files exactly as they were before that close, its period backups besides.

#include <string>

#include "platform/file_system.h"

namespace tq::data {

struct RestoreResult {
  bool restored = false;
  std::string message;  // what was done, or why nothing was
};

// client: the client folder as the library names it (a client code, or a path).
// Refuses, changing nothing, when a close of the client runs now, when no close is
// marked as unfinished, or when the restore point is incomplete; `anyway` restores
// in the last two cases all the same, from whatever "prior" holds.
RestoreResult restore_client(FileSystem& files, const std::string& client, bool anyway);

}  // namespace tq::data
