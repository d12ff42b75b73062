#pragma once
// The operator at a terminal: each request is drawn on the output and answered
// with the words of the operator script, one line per answer or event, read from
// the input; an empty line typed at the terminal presses the default button (the
// prompt names it). A line that does not fit is explained and asked again; the end
// of the input while a request waits fails as the end of a script does
// (ScriptMismatch). Every request is written to the transcript, as by the script.

#include <istream>
#include <ostream>
#include <string>

#include "tqhost/script/line_operator.h"
#include "tqhost/script/transcript.h"

namespace tq {

class ConsoleOperator : public LineOperator {
 public:
  // echo: the input is no terminal (answers piped in), so each answer read is
  // written after the prompt, and the output reads like a session at a terminal.
  // Piped answers are a script: blank lines in them are skipped.
  ConsoleOperator(std::istream& in, std::ostream& out, Transcript& transcript, bool echo = false);

 protected:
  std::optional<Line> next_line(const std::string& default_line) override;
  std::string source_name() const override { return "input"; }
  void not_fitting(const std::string& reason) override;

  void draw_message(const std::string& text, const std::string& title, Buttons buttons,
                    Icon icon) override;
  void draw_input(const std::string& prompt, const std::string& title,
                  const std::string& default_text) override;
  void draw_beep() override;
  void draw_dialog(const DialogModel& dialog) override;

 private:
  std::istream& in_;
  std::ostream& out_;
  int lines_read_ = 0;
  bool echo_ = false;
};

}  // namespace tq
