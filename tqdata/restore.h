#pragma once
// Puts right a client whose close did not finish. A close that staged its changes
// (every close of this library) left either a whole commit record, which is
// finished, or changes only in memory, whose leftovers (new files beside the old
// ones, the mark) are cleared away: the client is then closed once, or as it was
// before that close. A mark of a close that changed the books in place is put back
// from the restore point that close left: the files it copied into "prior" and its
// mark (the check control file as it was, and the names copied); afterwards the
// client folder holds its files exactly as they were before that close, its period
// backups besides.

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
