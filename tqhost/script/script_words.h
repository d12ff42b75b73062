#pragma once
// The words of the operator script: what one line means for the waiting request.
// Words are matched without regard to case; a text argument is everything after
// the single blank that follows the word, kept byte for byte. A line that means
// nothing for the request throws LineDoesNotFit with the reason; the face decides
// whether that ends the run (script) or asks again (console).

#include <stdexcept>
#include <string>

#include "platform/dialog.h"
#include "platform/operator.h"

namespace tq::script {

class LineDoesNotFit : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True for a line the script skips: blank, or starting with '#'.
bool skipped(const std::string& line);

// Message box: OK, Cancel, Yes or No, one of the box's buttons.
Answer message_answer(const std::string& line, Buttons buttons);

struct InputAnswer {
  bool accepted = false;  // OK or `input TEXT`
  std::string text;       // the text returned: the default, TEXT, or empty on Cancel
};
// Input box: OK (the default text), Cancel (empty text) or `input TEXT`.
InputAnswer input_answer(const std::string& line, const std::string& default_text);

struct DialogEvent {
  enum class Kind { kType, kFocus, kSelect, kDblClick, kPress, kEnter, kEscape, kClose };
  Kind kind = Kind::kClose;
  int control = 0;   // the text box, the list box or the pressed button
  int index = -1;    // the list item of select / dblclick
  std::string text;  // the text of type
};
// Dialog: type, focus, select, dblclick, key, click, enter, escape, close.
DialogEvent dialog_event(const std::string& line, const DialogLayout& layout);

// The events a layout accepts, for a prompt ("type TEXT, focus, select N, ...").
std::string dialog_event_words(const DialogLayout& layout);

// How a request is named in a reason: the message box "Title", the dialog "Title".
std::string message_request(const std::string& title);
std::string input_request(const std::string& title);
std::string dialog_request(const std::string& title);

// A box's buttons as words: "OK", "OK or Cancel", "Yes or No".
std::string button_list(Buttons buttons);

// A text in double quotes with control bytes written as \r, \n, \t or \xNN, so a
// reason stays on one line.
std::string quoted(const std::string& text);

// Reason for a line that does not fit: script line 7 "select 9" does not fit the
// dialog "Quick-Calc": ...
std::string mismatch_reason(const std::string& source, int number, const std::string& line,
                            const std::string& request, const std::string& why);

}  // namespace tq::script
