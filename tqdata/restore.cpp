#include "tqdata/restore.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "close/client_lock.h"
#include "close/close_commit.h"
#include "context/close_mark.h"
#include "ledger/ledger_close.h"
#include "platform/ascii.h"
#include "platform/failure.h"

namespace tq::data {

namespace {

void write_bytes(FileSystem& files, const std::string& path,
                 const std::vector<std::uint8_t>& bytes) {
  auto file = files.open(path, Access::kWrite, Share::kExclusive, Creation::kCreateOrTruncate);
  file->write(0, bytes);
}

bool plain_file(const std::optional<PathAttributes>& found) {
  return found && !found->directory && !found->link;
}

// The plain files of a folder, as a close lists them for its copy into "prior".
std::vector<std::string> plain_files(FileSystem& files, const std::string& folder) {
  std::vector<std::string> names;
  for (const DirEntry& entry : files.list(folder + "\\*.*")) {
    if (copied_into_prior(entry)) names.push_back(entry.name);
  }
  return names;
}

// The folder above a client folder, with its separator; "" for the current folder.
std::string office_prefix_of(const std::string& client) {
  std::string folder = client;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  const auto cut = folder.find_last_of("\\/");
  if (cut == std::string::npos) return "";
  return folder.substr(0, cut + 1);
}

RestoreResult refused(const std::string& why) {
  return {false, why + "; nothing was changed"};
}

}  // namespace

RestoreResult restore_client(FileSystem& files, const std::string& client, bool anyway) {
  const std::string prior = client + "\\prior";
  const auto held = files.try_lock(client + kCloseLockName);
  if (!held) return refused(client + " is being closed at this moment");
  const auto mark_text = read_close_mark(files, client);
  if (!mark_text && !anyway) {
    return refused(client +
                   " was not interrupted: no close of it is marked as unfinished (--anyway "
                   "puts back every file of its prior copy all the same)");
  }
  // A mark that does not hold the check control file yet was cut short before the
  // close changed anything: taking it away is all there is to do.
  const CloseMark mark = mark_text ? parse_close_mark(*mark_text) : CloseMark{};
  // A close that staged its changes changed nothing in place: what it left is
  // finished or cleared away, as its next close would. The office is taken to be
  // the folder above the client's.
  if (mark.staged) {
    const MarkPlaces places{client, office_prefix_of(client)};
    if (mark.committed) {
      finish_commit(files, places, mark);
      return {true, "finished the interrupted close of " + client + ": period " +
                        mark.closed_period + " is closed, the new processing date is " +
                        mark.new_processing_date};
    }
    clear_uncommitted(files, places, mark);
    return {true, "cleared away the interrupted close of " + client +
                      ": it had not changed the books, which are as they were before it"};
  }
  const bool from_prior = mark.prior_complete || !mark_text;
  if (from_prior) {
    const auto prior_found = files.attributes(prior);
    if (!prior_found || !prior_found->directory || prior_found->link) {
      return refused("the restore point of " + client +
                     " is incomplete: its \"prior\" is missing or not a plain folder");
    }
  }

  // What to put back: the names the close copied, or, restoring anyway without
  // them, every file "prior" holds.
  std::vector<std::string> names;
  if (mark.prior_complete) {
    names = mark.prior_files;
  } else if (from_prior) {
    names = plain_files(files, prior);
  }
  std::vector<std::string> missing;
  for (const auto& name : names) {
    if (!plain_file(files.attributes(prior + "\\" + name))) missing.push_back(name);
  }
  if (!missing.empty() && !anyway) {
    return refused("the restore point of " + client + " is incomplete: prior\\" + missing.front() +
                   " is missing");
  }

  int put_back = 0, removed = 0;
  for (const auto& name : names) {
    if (std::find(missing.begin(), missing.end(), name) != missing.end()) continue;
    // The copy lands on the client's own spelling of the name, whatever its case.
    files.copy(prior + "\\" + name, client + "\\" + name);
    ++put_back;
  }
  if (mark.prior_complete) {
    // Files the interrupted close made after its copy (the new employee index,
    // the old employee files, ...) were not there before it.
    std::set<std::string> kept;
    for (const auto& name : names) kept.insert(ascii_upper(name));
    for (const auto& name : plain_files(files, client)) {
      if (kept.contains(ascii_upper(name))) continue;
      files.remove(client + "\\" + name);
      ++removed;
    }
  }
  if (mark.check_control_saved) {
    const std::string check_control = client + "\\CHECK.CTL";
    if (mark.check_control) {
      write_bytes(files, check_control, *mark.check_control);
    } else if (files.attributes(check_control)) {
      files.remove(check_control);
    }
    ++put_back;
  }
  if (mark_text) files.remove(client + kCloseMarkName);
  return {true, "restored " + client +
                    " as it was before its last close: " + std::to_string(put_back) +
                    " files put back, " + std::to_string(removed) + " removed"};
}

}  // namespace tq::data
