#pragma once
// The operator: everything the library asks of the person at the screen. Each
// implementation (scripted, console, Win32) shows the request its own way.

#include <string>

#include "platform/dialog.h"

namespace tq {

enum class Buttons { kOk, kOkCancel, kYesNo };
enum class Icon { kNone, kInformation, kStop };
enum class Answer { kOk, kCancel, kYes, kNo };

class Operator {
 public:
  virtual ~Operator() = default;
  // Modal message box; returns the button pressed (one of the box's buttons).
  virtual Answer message_box(const std::string& text, const std::string& title, Buttons buttons,
                             Icon icon) = 0;
  // Text input box; returns the text, or empty text on Cancel.
  virtual std::string input_box(const std::string& prompt, const std::string& title,
                                const std::string& default_text) = 0;
  virtual void beep() = 0;
  // Runs a modal dialog until the handler ends it (or the face closes it); returns how.
  virtual DialogEnd run_dialog(const DialogLayout& layout, DialogHandler& handler) = 0;
};

}  // namespace tq
