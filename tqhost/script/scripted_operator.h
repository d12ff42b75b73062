#pragma once
// The operator played from a script (one line per answer or event, as the host's
// operator script gives them), writing every request to the transcript. A line
// that does not fit the waiting request, or the end of the script while a request
// waits, throws ScriptMismatch: the host stops with status 3 and its one-line reason.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tqhost/script/line_operator.h"
#include "tqhost/script/script_mismatch.h"
#include "tqhost/script/transcript.h"

namespace tq {

class ScriptedOperator : public LineOperator {
 public:
  // script: the whole script text; blank lines and lines starting with '#' are skipped.
  ScriptedOperator(const std::string& script, Transcript& transcript);

  // True when every script line has been used.
  bool finished() const;
  // The first line not used yet, when there is one (for a report of lines left over).
  std::optional<Line> next_unused() const;

 protected:
  // Blank lines are skipped: a script names every answer.
  std::optional<Line> next_line(const std::string& default_line) override;
  std::string source_name() const override { return "script"; }
  [[noreturn]] void not_fitting(const std::string& reason) override;

 private:
  std::vector<Line> lines_;
  std::size_t next_ = 0;
};

}  // namespace tq
