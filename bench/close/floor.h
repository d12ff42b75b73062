#pragma once
// The floor of a close: the file traffic and the syncs that no close of a client
// can avoid when it changes the books all at once or not at all, done plainly with
// large buffers and no record logic. The close benchmark times it beside the
// close, on the same files, and reports the close as a multiple of it.
//
// What it does, for the client directory `code` under `base`, in this order:
//   - the four period backups (journal, its control file, chart of accounts and its
//     index, copied under the period's number), each synced;
//   - the mark of a close under way, written and synced with its folder;
//   - the copy of every plain file of the client directory into "prior" (with the
//     empty data files the close makes when missing, and the check control as
//     the new period starts), each synced, then "prior" and the client folder
//     synced; the mark's second stage appended and synced;
//   - one read of each file the close changes (chart of accounts, journal and its
//     control file, client record, cash flow, employees, payees) and of the
//     indexes it finds their records by;
//   - one write of each changed file's new contents whole into a new file beside
//     it, each synced: the rolled files, the journal with its carried lines first,
//     the control, check control and client records, the empty receivables file,
//     the default-client file, and at a year end the new employee pair (the
//     employees kept) and the old pair under its new names; then both folders
//     synced;
//   - the commit record appended to the mark and synced;
//   - the removals (notes, year-to-date detail), the new files renamed over the
//     old, both folders synced, the mark removed and the folder synced.

#include <cstdint>
#include <string>

namespace tq::bench {

// The system calls of a floor that move or sync bytes: writes (of at most 1 MiB
// each), in-kernel copies (of at most 16 MiB each), and syncs of files and folders.
struct FloorCalls {
  std::uint64_t writes = 0, copies = 0, syncs = 0;
};

// `period` is the two-digit number the backups are named with; `year_end` adds the
// removal of terminated employees (kept_share of them stay). Throws
// std::runtime_error when a system call fails.
FloorCalls run_floor(const std::string& base, const std::string& code, const std::string& period,
                     bool year_end, double kept_share);

}  // namespace tq::bench
