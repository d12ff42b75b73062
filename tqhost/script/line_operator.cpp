#include "tqhost/script/line_operator.h"

#include <fmt/format.h>

#include "tqhost/script/script_words.h"
#include "tqhost/script/transcript_objects.h"

namespace tq {

namespace {

// The first button is a message box's default: OK, or Yes of Yes and No.
std::string default_button(Buttons buttons) {
  return buttons == Buttons::kYesNo ? "Yes" : "OK";
}

}  // namespace

template <typename Parse>
auto LineOperator::answer(const std::string& request, const std::string& default_line, Parse parse)
    -> decltype(parse(std::string())) {
  for (;;) {
    std::optional<Line> line = next_line(default_line);
    if (!line)
      throw ScriptMismatch(fmt::format("end of {} while {} waits", source_name(), request));
    try {
      return parse(line->text);
    } catch (const script::LineDoesNotFit& why) {
      not_fitting(
          script::mismatch_reason(source_name(), line->number, line->text, request, why.what()));
    }
  }
}

Answer LineOperator::message_box(const std::string& text, const std::string& title, Buttons buttons,
                                 Icon icon) {
  draw_message(text, title, buttons, icon);
  Answer pressed =
      answer(script::message_request(title), default_button(buttons),
             [&](const std::string& line) { return script::message_answer(line, buttons); });
  transcript_.write(transcript::message(text, title, buttons, icon, pressed));
  return pressed;
}

std::string LineOperator::input_box(const std::string& prompt, const std::string& title,
                                    const std::string& default_text) {
  draw_input(prompt, title, default_text);
  script::InputAnswer given =
      answer(script::input_request(title), "OK",
             [&](const std::string& line) { return script::input_answer(line, default_text); });
  transcript_.write(transcript::input(prompt, title, default_text, given.accepted, given.text));
  return given.text;
}

void LineOperator::beep() {
  draw_beep();
  transcript_.write(transcript::beep());
}

DialogEnd LineOperator::run_dialog(const DialogLayout& layout, DialogHandler& handler) {
  DialogModel dialog(layout, handler);
  transcript_.write(transcript::dialog(layout));
  dialog.open();
  const std::string request = script::dialog_request(layout.title);
  while (!dialog.ended()) {
    draw_dialog(dialog);
    struct Event {
      std::string line;
      script::DialogEvent event;
    };
    // Enter runs the dialog's default command
    Event next = answer(request, "enter", [&](const std::string& line) {
      return Event{line, script::dialog_event(line, layout)};
    });
    dialog.apply(next.event);
    transcript_.write(transcript::event(next.line, handler.state(dialog)));
  }
  draw_dialog(dialog);
  transcript_.write(transcript::end(dialog.how()));
  return dialog.how();
}

}  // namespace tq
