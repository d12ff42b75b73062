#pragma once
// The floor of a close: the file traffic that no close of a client can avoid, done
// plainly with large buffers and no record logic. The close benchmark times it
// beside the close, on the same files, and reports the close as a multiple of it.
//
// What it moves, for the client directory `code` under `base`:
//   - the four period backups (journal, its control file, chart of accounts and its
//     index, copied under the period's number);
//   - the copy of every plain file of the client directory into "prior";
//   - one read of each file the close rolls (chart of accounts, journal, cash flow,
//     employees, payees, with their index files);
//   - one write of what changes: the rolled files whole, the carried journal lines,
//     the control, check control and client records, and at a year end the new
//     employee pair (the employees kept) with its renames;
//   - the deletions of notes and year-to-date detail, and the default-client file.

#include <string>

namespace tq::bench {

// `period` is the two-digit number the backups are named with; `year_end` adds the
// removal of terminated employees (kept_share of them stay). Throws
// std::runtime_error when a system call fails.
void run_floor(const std::string& base, const std::string& code, const std::string& period,
               bool year_end, double kept_share);

}  // namespace tq::bench
