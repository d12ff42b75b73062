#pragma once
// The close puts its changes on disk at once, in an order that a stop at any point
// (a killed process, a power cut) leaves finishable:
//   1. the restore point (period backups, the copies in "prior", the mark) is
//      made durable;
//   2. the names of the new files are added to the mark; each changed file's new
//      contents are written whole into a hidden file beside it (".GLCOA.tqnew")
//      and synced, and so are the folders;
//   3. the commit record (what goes, what takes the new contents) is added to the
//      mark and synced: from here the close is as good as done;
//   4. the new files take the place of the old ones and the folders are synced;
//   5. the mark goes, and the folder is synced.
// Whoever finds the mark later (the next close, tqdata restore) finishes step 4
// when the commit record is whole, and otherwise clears away what steps 2 and 3
// left: the books were never changed then.

#include <functional>
#include <optional>
#include <string>

#include "context/close_mark.h"
#include "platform/file_system.h"

namespace tq {

class CloseContext;

// Where the files of a mark lie: the client folder, and the folder that holds the
// default-client file ("" for the current directory, else with its separator).
struct MarkPlaces {
  std::string client_folder;
  std::string office_prefix;
};

// The text of a client's mark, or nothing when there is none.
std::optional<std::string> read_close_mark(FileSystem& files, const std::string& client_folder);

// The file a mark names, and the hidden file its new contents are written into
// first. The office's new file carries the client's name, since the closes of two
// clients may write theirs at once.
std::string marked_path(const MarkPlaces& places, const MarkedFile& file);
std::string staged_copy_path(const MarkPlaces& places, const MarkedFile& file);

// Runs one step of the commit on the file named (as the operator knows it: the
// file replaced or removed, never the hidden new file); the close runs each under
// its error policy, so that a held file is waited for and named.
using CommitStep = std::function<void(const std::string& file, const std::function<void()>& step)>;

// Step 4 and 5 of a mark whose commit record is whole; each part done already is
// passed over, so that it can be run again after any stop.
void finish_commit(FileSystem& files, const MarkPlaces& places, const CloseMark& mark,
                   const CommitStep& run = {});
// What a close that did not reach its commit record left: its new files and its mark.
void clear_uncommitted(FileSystem& files, const MarkPlaces& places, const CloseMark& mark);

// --- the close's use ---------------------------------------------------------
// Before the close reads the client's books: the mark of an interrupted close is
// finished (the call ends with a message naming the period that was closed,
// outcome "recovered") or cleared away (the close goes on). A mark of a close that
// changed the books in place refuses the close until the client is restored.
// A check-only run changes nothing here: it notes what the close would do (the
// mark cleared away; the interrupted close finished, ending the call as recovered).
void settle_interrupted_close(CloseContext& ctx);
// Steps 1 to 5, after the close has worked out its last change.
void commit_close(CloseContext& ctx);
// After a failure or a cancel before the commit record: nothing staged reaches the
// disk, the new files and the mark go. Failures here are passed over.
void discard_staged_close(CloseContext& ctx);

}  // namespace tq
