#include "close/close_commit.h"

#include <string_view>
#include <vector>

#include "close/period_files.h"
#include "context/close_context.h"
#include "context/refusal.h"
#include "platform/ascii.h"
#include "platform/windows_names.h"
#include "records/date_text.h"

namespace tq {

namespace {

constexpr std::string_view kStagedSuffix = ".tqnew";

// The client folder's own name, in capitals, as a part of a file name.
std::string client_tag(const std::string& client_folder) {
  const auto parts = windows_names::components(client_folder);
  std::string tag = parts.empty() ? std::string("CLIENT") : ascii_upper(parts.back());
  for (char& c : tag) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) c = '_';
  }
  return tag;
}

std::string office_folder(const MarkPlaces& places) {
  std::string folder = places.office_prefix;
  if (!folder.empty() && windows_names::is_separator(folder.back())) folder.pop_back();
  return folder;
}

MarkPlaces places_of(const CloseContext& ctx) {
  return {ctx.client_file(""), ""};
}

// A staged write or removal as the mark names it.
MarkedFile marked(const CloseContext& ctx, const std::string& path) {
  std::string_view folder = windows_names::folder_part(path);
  const std::string name = path.substr(folder.size());
  if (!folder.empty()) folder.remove_suffix(1);  // its separator
  const bool in_client = same_ignoring_case(folder, ctx.client_file(""));
  return {!in_client, name};
}

bool has_office_file(const std::vector<MarkedFile>& files) {
  for (const auto& file : files) {
    if (file.office) return true;
  }
  return false;
}

// Step 1: what a restore of this close would need is on disk before any original
// is replaced.
void sync_restore_point(CloseContext& ctx) {
  FileSystem& disk = ctx.platform.files;
  for (const auto& copy_of : period_backups(ctx)) {
    const std::string& backup = copy_of.second;
    ctx.attempt(
        [&] {
          if (disk.attributes(backup)) disk.sync_path(backup);
        },
        backup);
  }
  const std::string prior = ctx.client_file("\\prior");
  for (const std::string& name : ctx.prior_copies) {
    const std::string copy = prior + "\\" + name;
    ctx.attempt([&] { disk.sync_path(copy); }, copy);
  }
  ctx.attempt(
      [&] {
        if (!ctx.prior_copies.empty()) disk.sync_path(prior);
        disk.sync_path(ctx.client_file(""));
      },
      prior);
}

}  // namespace

std::optional<std::string> read_close_mark(FileSystem& files, const std::string& client_folder) {
  const std::string path = client_folder + kCloseMarkName;
  std::unique_ptr<File> file;
  try {
    file = files.open(path, Access::kRead, Share::kExclusive, Creation::kOpenExisting);
  } catch (const Failure& failure) {
    if (failure.code() == code::kFileNotFound) return std::nullopt;
    throw;
  }
  std::string text(static_cast<std::size_t>(file->size()), '\0');
  file->read(0, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
  return text;
}

std::string marked_path(const MarkPlaces& places, const MarkedFile& file) {
  return file.office ? places.office_prefix + file.name : places.client_folder + "\\" + file.name;
}

std::string staged_copy_path(const MarkPlaces& places, const MarkedFile& file) {
  if (file.office) {
    return places.office_prefix + "." + file.name + "." + client_tag(places.client_folder) +
           std::string(kStagedSuffix);
  }
  return places.client_folder + "\\." + file.name + std::string(kStagedSuffix);
}

void finish_commit(FileSystem& files, const MarkPlaces& places, const CloseMark& mark,
                   const CommitStep& run) {
  const auto each = [&](const std::string& file, const std::function<void()>& step) {
    if (run) {
      run(file, step);
    } else {
      step();
    }
  };
  for (const MarkedFile& file : mark.removed) {
    const std::string path = marked_path(places, file);
    each(path, [&] {
      if (files.attributes(path)) files.remove(path);
    });
  }
  for (const MarkedFile& file : mark.replaced) {
    const std::string path = marked_path(places, file);
    const std::string staged = staged_copy_path(places, file);
    each(path, [&] {
      if (files.attributes(staged)) files.replace(staged, path);
    });
  }
  const std::string mark_path = places.client_folder + kCloseMarkName;
  each(mark_path, [&] {
    files.sync_path(places.client_folder);
    if (has_office_file(mark.replaced) || has_office_file(mark.removed)) {
      files.sync_path(office_folder(places));
    }
    if (files.attributes(mark_path)) files.remove(mark_path);
    files.sync_path(places.client_folder);
  });
}

void clear_uncommitted(FileSystem& files, const MarkPlaces& places, const CloseMark& mark) {
  for (const MarkedFile& file : mark.new_files) {
    const std::string staged = staged_copy_path(places, file);
    if (files.attributes(staged)) files.remove(staged);
  }
  const std::string mark_path = places.client_folder + kCloseMarkName;
  if (files.attributes(mark_path)) files.remove(mark_path);
  files.sync_path(places.client_folder);
}

void settle_interrupted_close(CloseContext& ctx) {
  FileSystem& disk = ctx.platform.files;
  const std::string mark_path = ctx.client_file(kCloseMarkName);
  if (!disk.attributes(mark_path)) return;
  std::optional<std::string> text;
  ctx.attempt([&] { text = read_close_mark(disk, ctx.client_file("")); }, mark_path);
  if (!text) return;
  const CloseMark mark = parse_close_mark(*text);
  const MarkPlaces places = places_of(ctx);
  // Cut short in its first stage, the mark was written before any change, by a
  // close of either kind.
  // What a close left before its commit record goes; a check only notes that it would.
  const auto clear_away = [&] {
    if (ctx.check_only) {
      ctx.check_notes.mark_cleared = true;
      return;
    }
    ctx.attempt([&] { clear_uncommitted(disk, places, mark); }, mark_path);
  };
  if (!mark.staged && !mark.check_control_saved) {
    clear_away();
    return;
  }
  if (!mark.staged) {
    refuse_close(ctx,
                 refusal_text("The last close of this client did not finish",
                              "and its books may be partly closed.",
                              "Restore the client from its prior copy (tqdata restore)\r\n"
                              "before you close it again."),
                 Refusal::kLastCloseUnfinished);
  }
  // The books were never changed in place: the close starts afresh.
  if (!mark.committed) {
    clear_away();
    return;
  }
  if (ctx.check_only) {
    // The next close finishes this one and ends: nothing of its own is checked.
    ctx.check_notes.finished_period = mark.closed_period;
    ctx.check_notes.finished_date = mark.new_processing_date;
    ctx.close_all();
    throw CallEnded{CloseOutcome::recovered()};
  }
  ctx.committed = true;  // a failure from here leaves the commit for the next close
  finish_commit(disk, places, mark,
                [&](const std::string& file, const auto& step) { ctx.attempt(step, file); });
  ctx.close_all();
  ctx.ui().message_box(
      refusal_text("The last close of this client was interrupted",
                   "after its changes were recorded: it has now been completed.",
                   "Period " + mark.closed_period + " is closed; the new processing date is " +
                       shown_date(mark.new_processing_date) + ".\r\n" +
                       "Close the client again to close its next period."),
      ctx.client.close_title, Buttons::kOk, Icon::kNone);
  throw CallEnded{CloseOutcome::recovered()};
}

void commit_close(CloseContext& ctx) {
  ctx.close_all();  // a file held open cannot be replaced on every system
  StagedFileSystem& staged = ctx.staged_files();
  if (!staged.staging()) return;
  FileSystem& disk = ctx.platform.files;
  const MarkPlaces places = places_of(ctx);
  const bool with_mark = !ctx.demo();

  StagedFileSystem::Plan plan;
  ctx.attempt([&] { plan = staged.plan(); });
  std::vector<MarkedFile> written, removed;
  for (const auto& write : plan.writes) written.push_back(marked(ctx, write.path));
  for (const auto& path : plan.removals) removed.push_back(marked(ctx, path));

  if (with_mark) {
    sync_restore_point(ctx);
    append_to_close_mark(ctx, close_mark_new_files_text(written));
  }
  std::vector<std::string> made;
  try {
    for (std::size_t i = 0; i < written.size(); ++i) {
      const std::string path = staged_copy_path(places, written[i]);
      ctx.attempt(
          [&] {
            made.push_back(path);
            auto file =
                disk.open(path, Access::kWrite, Share::kExclusive, Creation::kCreateOrTruncate);
            file->write(0, *plan.writes[i].bytes);
            file->sync();
          },
          marked_path(places, written[i]));
    }
    ctx.attempt([&] {
      disk.sync_path(places.client_folder);
      if (has_office_file(written)) disk.sync_path(office_folder(places));
    });
  } catch (...) {
    // Unmarked (demo mode), nobody else would know of them.
    for (const std::string& path : made) {
      try {
        if (disk.attributes(path)) disk.remove(path);
      } catch (const Failure&) {
      }
    }
    throw;
  }

  CloseMark record;
  record.removed = removed;
  record.replaced = written;
  if (with_mark) {
    append_to_close_mark(
        ctx, close_mark_commit_text(removed, written, two_digits(ctx.period.current_period),
                                    ctx.dates.new_processing_date));
  }
  ctx.committed = true;
  staged.end();
  finish_commit(disk, places, record,
                [&](const std::string& file, const auto& step) { ctx.attempt(step, file); });
}

void discard_staged_close(CloseContext& ctx) {
  CloseContext::TrapOff off(ctx);
  try {
    ctx.close_all();
  } catch (const Failure&) {
  }
  ctx.staged_files().end();
  if (!ctx.marked) return;
  try {
    FileSystem& disk = ctx.platform.files;
    if (const auto text = read_close_mark(disk, ctx.client_file(""))) {
      clear_uncommitted(disk, places_of(ctx), parse_close_mark(*text));
    }
  } catch (const Failure&) {
  }
}

}  // namespace tq
