#pragma once
// The operator played from a script (one line per answer or event, as the host's
// operator script gives them), writing every request to the transcript. A line
// that does not fit the waiting request, or the end of the script while a request
// waits, throws ScriptMismatch: the host stops with status 3 and its one-line reason.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/operator.h"
#include "platform/script/transcript.h"

namespace tq {

class ScriptMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedOperator : public Operator {
 public:
  // script: the whole script text; blank lines and lines starting with '#' are skipped.
  ScriptedOperator(const std::string& script, Transcript& transcript);

  Answer message_box(const std::string& text, const std::string& title, Buttons buttons,
                     Icon icon) override;
  std::string input_box(const std::string& prompt, const std::string& title,
                        const std::string& default_text) override;
  void beep() override;
  DialogEnd run_dialog(const DialogLayout& layout, DialogHandler& handler) override;

  // True when every script line has been used.
  bool finished() const;

 private:
  struct Line {
    int number;  // 1-based line number in the script
    std::string text;
  };
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  Transcript& transcript_;
};

}  // namespace tq
