#pragma once
// The operator script's lines as the Linux host reads them (numbered, blank and
// comment lines skipped, a CR before the LF dropped), handed out one at a time to
// the player of the real windows. Borrowed from the scripted operator so that both
// hosts read a script alike; its operator side is not used here.

#include <optional>
#include <string>

#include "tqhost/script/scripted_operator.h"

namespace tq::host {

class ScriptLines : private ScriptedOperator {
 public:
  using Line = LineOperator::Line;

  explicit ScriptLines(const std::string& script) : ScriptedOperator(script, no_transcript_) {}

  // The next line, or none at the end of the script.
  std::optional<Line> next() { return next_line({}); }
  using ScriptedOperator::next_unused;

 private:
  static inline Transcript no_transcript_{};
};

}  // namespace tq::host
