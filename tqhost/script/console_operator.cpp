#include "tqhost/script/console_operator.h"

#include "tqhost/script/console_drawing.h"
#include "tqhost/script/script_words.h"

namespace tq {

ConsoleOperator::ConsoleOperator(std::istream& in, std::ostream& out, Transcript& transcript,
                                 bool echo)
    : LineOperator(transcript), in_(in), out_(out), echo_(echo) {}

std::optional<LineOperator::Line> ConsoleOperator::next_line(const std::string& default_line) {
  std::string text;
  for (;;) {
    if (!echo_) out_ << "[" << default_line << "] > " << std::flush;
    if (!std::getline(in_, text)) {
      out_ << '\n';
      return std::nullopt;
    }
    ++lines_read_;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!echo_ && text.find_first_not_of(" \t") == std::string::npos) {
      return Line{lines_read_, default_line};  // Enter alone: the default button
    }
    if (script::skipped(text)) continue;
    if (echo_) out_ << "> " << text << '\n' << std::flush;
    return Line{lines_read_, text};
  }
}

void ConsoleOperator::not_fitting(const std::string& reason) {
  out_ << "That does not fit: " << console::terminal_text(reason) << "\nPlease try again.\n";
}

void ConsoleOperator::draw_message(const std::string& text, const std::string& title,
                                   Buttons buttons, Icon icon) {
  console::draw_message(out_, text, title, buttons, icon);
}

void ConsoleOperator::draw_input(const std::string& prompt, const std::string& title,
                                 const std::string& default_text) {
  console::draw_input(out_, prompt, title, default_text);
}

void ConsoleOperator::draw_beep() {
  out_ << "(beep)\n" << std::flush;
}

void ConsoleOperator::draw_dialog(const DialogModel& dialog) {
  console::draw_dialog(out_, dialog);
  out_ << std::flush;
}

}  // namespace tq
