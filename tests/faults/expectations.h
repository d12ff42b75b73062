#pragma once
// What every failing close must leave, checked the same way in every table: the
// one message of the error trap, files closed, and the period backups and the
// "prior" copy holding the client's files as they were before the close.

#include <gtest/gtest.h>

#include <string>

#include "tests/faults/failure_points.h"

namespace tq::faults {

// A file of a snapshot by its name in the client directory ("GLCOA", "prior/GLCOA");
// fails the test when it is not there.
const Bytes& file_in(const Snapshot& files, const std::string& code, const std::string& name);
bool has_file(const Snapshot& files, const std::string& code, const std::string& name);

// The two-digit period number the close names its period backups with.
std::string backup_number(const std::string& sample);

// The operator saw the `screens` requests of an undisturbed close, then one OK
// message from the error trap, titled `title`, with `text`, and nothing after it.
void expect_trap_message(const SampleClose& close, int screens, const std::string& title,
                         const std::string& text);
// The operator saw exactly what an undisturbed close shows, final message included.
void expect_undisturbed_messages(const SampleClose& close, const Undisturbed& reference);

void expect_nothing_held(const SampleClose& close);
// GLTRANnn, GLTRANnn.CTL, COAnn.NDX and GLCOAnn hold the journal, control file,
// index and chart of accounts as they were before the close.
void expect_backups_hold_before(const SampleClose& close);
// Every file of the client directory before the close has its copy in "prior".
void expect_prior_holds_before(const SampleClose& close);
// Every file there was before the close is as it was (new files may have appeared).
void expect_files_as_before(const SampleClose& close);

}  // namespace tq::faults

namespace tq::faults {

// The line the error trap adds when the close discarded what it had staged.
inline constexpr const char* kBooksNotChanged = "\r\nThe books of this client were not changed.";

// Every file there was before the close is there byte for byte as it was, and the
// only files added are the restore point (the period backups and the copies in
// "prior") and the empty data files that `reference` leaves empty too (made when the
// data files are first opened): no new file of the commit is left, and no mark.
void expect_only_the_restore_point_added(const SampleClose& close, const Undisturbed& reference);
// The close asked what the undisturbed close asked, word for word, and left exactly
// its files.
void expect_undisturbed_result(const SampleClose& close, const Undisturbed& reference);

}  // namespace tq::faults
