#pragma once
// The mark of a close under way. A close that has begun to change the client's
// books leaves the hidden file ".CLOSING" in the client folder until its last
// change is written, so that a close stopped part-way (a killed process, a failure
// reported by the error trap) is never run over: the next close refuses, and the
// client is first put back from its restore point (tqdata restore).
//
// The mark is itself part of the restore point. It is written in two stages, each
// an append, so that a stop while writing it leaves what was written before whole:
//   1. before the check control record is reset (the first change in place): the
//      check control file as it was;
//   2. once every file is copied into "prior": the names copied, then the line
//      "PRIOR COPIED".
// A mark without that last line tells that nothing but the check control file had
// been changed yet.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tq {

class CloseContext;

inline constexpr const char* kCloseMarkName = "\\.CLOSING";

struct CloseMark {
  bool check_control_saved = false;
  // The check control file before the close, or nothing when there was none.
  std::optional<std::vector<std::uint8_t>> check_control;
  std::vector<std::string> prior_files;  // the names copied into "prior"
  bool prior_complete = false;
};

// The text of each stage, and the mark read back from the text of both.
std::string close_mark_start_text(const std::string& client_code,
                                  const std::optional<std::vector<std::uint8_t>>& check_control);
std::string close_mark_prior_text(const std::vector<std::string>& prior_files);
CloseMark parse_close_mark(const std::string& text);

// --- the close's use of the mark ---------------------------------------------
// Ends the call (message titled with the close title) when the client carries the
// mark of a close that did not finish.
void refuse_interrupted_close(CloseContext& ctx);
// Stage 1; not in demo mode, which changes none of the books.
void mark_close_started(CloseContext& ctx);
// Stage 2, given the names just copied into "prior".
void mark_restore_point_complete(CloseContext& ctx, const std::vector<std::string>& copied);
// After the last change: the client is closed.
void remove_close_mark(CloseContext& ctx);

}  // namespace tq
