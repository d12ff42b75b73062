#include "tqhost/script/scripted_operator.h"

#include "tqhost/script/script_words.h"

namespace tq {

ScriptedOperator::ScriptedOperator(const std::string& script, Transcript& transcript)
    : LineOperator(transcript) {
  int number = 0;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    std::string text = script.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();  // a script saved with CR LF
    ++number;
    if (!script::skipped(text)) lines_.push_back({number, std::move(text)});
    start = end + 1;
  }
}

bool ScriptedOperator::finished() const {
  return next_ >= lines_.size();
}

std::optional<LineOperator::Line> ScriptedOperator::next_unused() const {
  if (finished()) return std::nullopt;
  return lines_[next_];
}

std::optional<LineOperator::Line> ScriptedOperator::next_line(const std::string&) {
  if (finished()) return std::nullopt;
  return lines_[next_++];
}

void ScriptedOperator::not_fitting(const std::string& reason) {
  throw ScriptMismatch(reason);
}

}  // namespace tq
