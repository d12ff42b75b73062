#pragma once
// The mark of a close under way. A close that has begun to change the client's
// books leaves the hidden file ".CLOSING" in the client folder until its last
// change is on disk, so that a close stopped part-way (a killed process, a power
// cut, a failure reported by the error trap) is never run over.
//
// The close holds its changes in memory and puts them on disk at once at its end
// (context/close_commit.h). The mark is written in stages, each an append made
// durable before the close goes on, so that a stop while writing one leaves what
// was written before whole:
//   1. before the check control record is reset: the line "STAGED" (the books
//      change only at the commit), the check control file and the default-client
//      file as they were;
//   2. once every file is copied into "prior": the names copied, then the line
//      "PRIOR COPIED";
//   3. before the new files are written beside the old ones: their names;
//   4. the commit record: what goes, what takes new contents, the period closed
//      and the new processing date, then the line "COMMIT". From here the close is
//      as good as done: whoever finds the mark finishes it.
// A mark without "STAGED" was left by a close that changed the books in place; it
// is put back from the restore point (tqdata restore).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tq {

class CloseContext;

inline constexpr const char* kCloseMarkName = "\\.CLOSING";

// A file the commit names: one of the client folder, or one of the office folder
// (the folder the close runs in, which holds the default-client file).
struct MarkedFile {
  bool office = false;
  std::string name;  // as spelled on disk, or as the close spells a new one
  bool operator==(const MarkedFile&) const = default;
};

struct CloseMark {
  bool check_control_saved = false;
  // The check control file before the close, or nothing when there was none.
  std::optional<std::vector<std::uint8_t>> check_control;
  bool default_client_saved = false;
  std::optional<std::vector<std::uint8_t>> default_client;  // likewise
  bool staged = false;
  std::vector<std::string> prior_files;  // the names copied into "prior"
  bool prior_complete = false;
  std::vector<MarkedFile> new_files;  // written beside their originals
  std::vector<MarkedFile> removed;    // the commit record
  std::vector<MarkedFile> replaced;
  std::string closed_period;        // two digits
  std::string new_processing_date;  // MMDDYY
  bool committed = false;
};

// The text of each stage, and the mark read back from the text of all.
std::string close_mark_start_text(const std::string& client_code,
                                  const std::optional<std::vector<std::uint8_t>>& check_control,
                                  const std::optional<std::vector<std::uint8_t>>& default_client);
std::string close_mark_prior_text(const std::vector<std::string>& prior_files);
std::string close_mark_new_files_text(const std::vector<MarkedFile>& files);
std::string close_mark_commit_text(const std::vector<MarkedFile>& removed,
                                   const std::vector<MarkedFile>& replaced,
                                   const std::string& closed_period,
                                   const std::string& new_processing_date);
CloseMark parse_close_mark(const std::string& text);

// --- the close's use of the mark ---------------------------------------------
// Stage 1; not in demo mode, which changes none of the books.
void mark_close_started(CloseContext& ctx);
// Stage 2, given the names just copied into "prior".
void mark_restore_point_complete(CloseContext& ctx, const std::vector<std::string>& copied);
// Appends a stage and makes it durable (the folder too, when the mark is new).
void append_to_close_mark(CloseContext& ctx, const std::string& text);
// The client is closed, or the close has given up before its commit.
void remove_close_mark(CloseContext& ctx);

}  // namespace tq
