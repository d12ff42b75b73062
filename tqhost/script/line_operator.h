#pragma once
// The operator played from lines of the operator script: one line per answer or
// event. The core turns lines into answers and dialog events and writes the
// transcript; a face supplies the lines and decides what a line that does not fit
// means: the scripted face stops the run (ScriptMismatch), the console face says
// why and asks again. A face may also draw each request before its line is read.

#include <optional>
#include <string>

#include "platform/operator.h"
#include "tqhost/script/dialog_model.h"
#include "tqhost/script/script_mismatch.h"
#include "tqhost/script/transcript.h"

namespace tq {

class LineOperator : public Operator {
 public:
  struct Line {
    int number;  // 1-based line number in the source
    std::string text;
  };

  explicit LineOperator(Transcript& transcript) : transcript_(transcript) {}

  Answer message_box(const std::string& text, const std::string& title, Buttons buttons,
                     Icon icon) override;
  std::string input_box(const std::string& prompt, const std::string& title,
                        const std::string& default_text) override;
  void beep() override;
  DialogEnd run_dialog(const DialogLayout& layout, DialogHandler& handler) override;

 protected:
  // The next line that is not skipped (blank or comment), or none at the end.
  // default_line is the answer of the request's default button ("OK", "Yes",
  // "enter"), for a face where an empty line presses it.
  virtual std::optional<Line> next_line(const std::string& default_line) = 0;
  // How the source names itself in a reason: "script", "input".
  virtual std::string source_name() const = 0;
  // A line did not fit the request (reason says why, in one line). Throw to stop;
  // return to have the next line read for the same request.
  virtual void not_fitting(const std::string& reason) = 0;

  // Drawing of the requests; the scripted face draws nothing.
  virtual void draw_message(const std::string& text, const std::string& title, Buttons buttons,
                            Icon icon) {
    (void)text, (void)title, (void)buttons, (void)icon;
  }
  virtual void draw_input(const std::string& prompt, const std::string& title,
                          const std::string& default_text) {
    (void)prompt, (void)title, (void)default_text;
  }
  virtual void draw_beep() {}
  // Before each event line of a dialog, and once when it has ended.
  virtual void draw_dialog(const DialogModel& dialog) { (void)dialog; }

 private:
  // Reads lines until one fits: parse turns the text into the answer or throws
  // script::LineDoesNotFit. The end of the lines throws ScriptMismatch.
  template <typename Parse>
  auto answer(const std::string& request, const std::string& default_line, Parse parse)
      -> decltype(parse(std::string()));

  Transcript& transcript_;
};

}  // namespace tq
