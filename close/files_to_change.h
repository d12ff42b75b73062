#pragma once
// The files a close will change, and the checks that they can be changed, made
// before the close changes or makes any file: a "prior" that leads out of the
// client's folder, or a file the close cannot write, is met there and refused
// instead of half-way through the close.

#include <string>
#include <vector>

namespace tq {

class CloseContext;

// The files the close opens for writing, writes, cuts, renames or copies onto, by
// full name, from the values the initialisation derived: the client's record
// files (the client file aside, looked at on its own before it is read), the
// period backups and the files of the terminated-employee removal where
// the close makes them (not in demo mode), and the default-client file. The copies
// into "prior" are not among them: they depend on what the folders hold.
std::vector<std::string> files_the_close_changes(const CloseContext& ctx);

// Ends the call (message titled with the close title) when the client's "prior"
// is there but is no plain folder: a symbolic link, a junction or other reparse
// point, or a file. A missing one is made by the close. Not in demo mode, which
// leaves "prior" alone.
void refuse_prior_not_a_folder(CloseContext& ctx);

// Ends the call, naming the file, when one of the files the close changes (those
// above, and the files in "prior" that a copy will replace) is there but cannot be
// written, or when a file a copy replaces (a period backup, a file in "prior") is
// a link. A missing file is made when needed; one held by another opener is
// waited for when it is met, as always.
void refuse_unwritable_files(CloseContext& ctx);

// The same for the files of the terminated-employee removal, once the new date is
// chosen: a date that skips past the end of a calendar year clears the year-to-date
// figures, and with them turns the removal on, where the initialisation could not
// foresee it. Before the period backups, so that nothing has changed yet.
void refuse_unwritable_removal_files(CloseContext& ctx);

// The same for one file: the client file, which the initialisation opens for
// reading and writing before the rest is known.
void refuse_unwritable_file(CloseContext& ctx, const std::string& file);

}  // namespace tq
