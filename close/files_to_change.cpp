#include "close/files_to_change.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "close/new_date.h"
#include "close/period_files.h"
#include "context/close_context.h"
#include "context/data_files.h"
#include "context/refusal.h"
#include "ledger/ledger_close.h"
#include "payroll/employee_file.h"
#include "payroll/payee_file.h"
#include "payroll/payroll_close.h"
#include "platform/ascii.h"
#include "records/date_text.h"

namespace tq {

namespace {

constexpr std::string_view kCheckControlFile = "\\CHECK.CTL";

// The client's files every close opens for reading and writing or rewrites, but
// for the client file: the initialisation looks at that one before it reads it.
constexpr std::string_view kRecordFiles[] = {
    kJournalFile,           kControlFile,
    kAccountsFile,          kAccountIndexFile,
    kCashFlowFile,          kCashFlowIndexFile,
    kGrossProfitIndexFile,  kCheckControlFile,
    employee_files::kIndex, employee_files::kRecords,
    payee_files::kIndex,    payee_files::kRecords,
};

// The year-to-date clearing, which the terminated-employee removal needs, can only
// be on when the confirmation turns it on (after the 7th of December) or a
// 13-period default date in early January does; the question can only turn it off.
bool year_to_date_may_be_cleared(const CloseContext& ctx) {
  const std::string& date = ctx.client.processing_date;
  if (date_month(date) == 12 && date_day(date) > 7) return true;
  if (ctx.client.periods != 13) return false;
  return thirteen_period_default_date(date, ctx.period.current_period, ctx.period.leap,
                                      ctx.client.fiscal_year_end_date, false, false)
      .clear_ytd;
}

// What the copy into "prior" meets there: the files it replaces and the folders
// that stand where it writes a file, those with a namesake among the client's own
// plain files. Looking is all this does: a listing that fails tells nothing, and
// the copy meets the failure. The client folder is listed only when "prior" holds
// something.
struct PriorNamesakes {
  std::vector<std::string> files, folders;
};

PriorNamesakes prior_namesakes(CloseContext& ctx) {
  PriorNamesakes found;
  std::vector<DirEntry> in_prior;
  try {
    in_prior = ctx.fs().list(ctx.client_file("\\prior\\*.*"));
  } catch (const Failure&) {
  }
  std::erase_if(in_prior, [](const DirEntry& e) { return !e.directory && !copied_into_prior(e); });
  if (in_prior.empty()) return found;
  std::vector<std::string> own;
  try {
    for (const DirEntry& entry : ctx.fs().list(ctx.client_file("\\*.*"))) {
      if (copied_into_prior(entry)) own.push_back(entry.name);
    }
  } catch (const Failure&) {
  }
  for (const DirEntry& entry : in_prior) {
    const bool namesake = std::any_of(own.begin(), own.end(), [&](const std::string& original) {
      return same_ignoring_case(entry.name, original);
    });
    if (!namesake) continue;
    (entry.directory ? found.folders : found.files)
        .push_back(ctx.client_file("\\prior\\" + entry.name));
  }
  return found;
}

// The hidden file that tells whether a folder takes new files; named apart from the
// client's lock, so that a probe never meets a lock.
constexpr std::string_view kProbeName = ".CLOSEPROBE";

// Whether new files can be made in a folder that is there ("" for the office
// folder): a lock file is made there and let go at once, which removes it, as the
// client's own lock tells of the client folder. Only a file that could not be made
// for want of access says no; any other failure is left to the close to meet where
// it always has.
bool folder_takes_new_files(CloseContext& ctx, const std::string& folder) {
  const std::string probe =
      folder.empty() ? std::string(kProbeName) : folder + "\\" + std::string(kProbeName);
  try {
    ctx.fs().try_lock(probe);  // held by another close just now: it could be made
  } catch (const Failure& failure) {
    return failure.held() || failure.code() != code::kPermissionDenied ||
           ctx.fs().attributes(probe).has_value();
  }
  return true;
}

void refuse_folder_not_writable(CloseContext& ctx, const std::string& headline) {
  refuse_close(ctx,
               refusal_text(headline, "(it is read-only, or this user may not make files in it).",
                            "Make it writable and start the close again"),
               Refusal::kFileNotWritable);
}

void refuse_if_a_folder(CloseContext& ctx, const std::string& file) {
  const auto found = ctx.fs().attributes(file);
  if (!found || !found->directory) return;
  refuse_close(
      ctx,
      refusal_text("The name " + file + " is a folder", "(the close writes a file of that name).",
                   "Move the folder out of the way and start the close again"),
      Refusal::kFileNotWritable);
}

// The folders the close makes files in besides the client's own, which its lock has
// shown to take them: "prior" when it is there (a missing one is made in the client
// folder), and the office folder when the default-client file is not there yet.
void refuse_unwritable_folders(CloseContext& ctx) {
  if (!ctx.demo()) {
    const std::string prior = ctx.client_file("\\prior");
    if (ctx.fs().attributes(prior) && !folder_takes_new_files(ctx, prior)) {
      refuse_folder_not_writable(ctx, "The folder " + prior + " cannot be written");
    }
  }
  const std::string default_client(kDefaultClientFile);
  if (!ctx.fs().attributes(default_client) && !folder_takes_new_files(ctx, "")) {
    refuse_folder_not_writable(
        ctx, "The office folder, where the close writes " + default_client + ", cannot be written");
  }
}

}  // namespace

std::vector<std::string> files_the_close_changes(const CloseContext& ctx) {
  std::vector<std::string> files;
  for (const std::string_view name : kRecordFiles) files.push_back(ctx.client_file(name));
  if (!ctx.demo()) {
    for (const auto& [file, backup] : period_backups(ctx)) files.push_back(backup);
    if (year_to_date_may_be_cleared(ctx)) {
      for (const std::string_view name : kTerminationFiles) files.push_back(ctx.client_file(name));
    }
  }
  files.push_back(kDefaultClientFile);
  return files;
}

void refuse_prior_not_a_folder(CloseContext& ctx) {
  if (ctx.demo()) return;
  const std::string prior = ctx.client_file("\\prior");
  const auto found = ctx.fs().attributes(prior);
  if (!found || (found->directory && !found->link)) return;
  refuse_close(ctx,
               refusal_text("The folder " + prior + " is not a plain folder",
                            "(it is a link or junction to another place, or a file).",
                            "Move it out of the way; the close makes a new prior folder"),
               Refusal::kPriorNotAFolder);
}

void refuse_unwritable_files(CloseContext& ctx) {
  const std::vector<std::string> files = files_the_close_changes(ctx);
  const PriorNamesakes in_prior = ctx.demo() ? PriorNamesakes{} : prior_namesakes(ctx);
  for (const std::string& file : files) refuse_if_a_folder(ctx, file);
  for (const std::string& folder : in_prior.folders) refuse_if_a_folder(ctx, folder);
  refuse_unwritable_folders(ctx);
  for (const std::string& file : files) refuse_unwritable_file(ctx, file);
  if (ctx.demo()) return;
  const std::vector<std::string>& prior_copies = in_prior.files;
  for (const std::string& copy : prior_copies) refuse_unwritable_file(ctx, copy);
  // A copy onto a link writes where the link leads (on Windows), into another
  // client's files as like as not.
  std::vector<std::string> copied_onto = prior_copies;
  for (const auto& [file, backup] : period_backups(ctx)) copied_onto.push_back(backup);
  for (const std::string& target : copied_onto) {
    const auto found = ctx.fs().attributes(target);
    if (!found || !found->link) continue;
    refuse_close(ctx,
                 refusal_text("The file " + target + " is a link to another place",
                              "(the close would write its copy over what the link leads to).",
                              "Move it out of the way; the close makes a new copy"),
                 Refusal::kFileNotWritable);
  }
}

void refuse_unwritable_removal_files(CloseContext& ctx) {
  // Where the initialisation foresaw the clearing, it has looked at these already.
  if (ctx.demo() || !ctx.dates.clear_ytd || year_to_date_may_be_cleared(ctx)) return;
  for (const std::string_view name : kTerminationFiles) {
    refuse_unwritable_file(ctx, ctx.client_file(name));
  }
}

void refuse_unwritable_file(CloseContext& ctx, const std::string& file) {
  if (ctx.fs().writable(file)) return;
  refuse_close(ctx,
               refusal_text("The file " + file + " cannot be written",
                            "(it is read-only, or this user may not change it).",
                            "Make it writable and start the close again"),
               Refusal::kFileNotWritable);
}

}  // namespace tq
