#include "platform/win32/win32_operator.h"

#include "platform/win32/windows_api.h"

#include "platform/win32/input_box.h"
#include "platform/win32/operator_probe.h"
#include "platform/win32/win32_dialog.h"

namespace tq {

namespace {

UINT button_flags(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return MB_OK;
    case Buttons::kOkCancel:
      return MB_OKCANCEL;
    case Buttons::kYesNo:
      return MB_YESNO;
  }
  return MB_OK;
}

UINT icon_flags(Icon icon) {
  switch (icon) {
    case Icon::kNone:
      return 0;
    case Icon::kInformation:
      return MB_ICONINFORMATION;
    case Icon::kStop:
      return MB_ICONSTOP;
  }
  return 0;
}

// The button pressed; a box that could not be shown counts as its last button
// (Cancel, No), the one that goes on least.
Answer answer_for(int pressed, Buttons buttons) {
  switch (pressed) {
    case IDOK:
      return Answer::kOk;
    case IDCANCEL:
      return Answer::kCancel;
    case IDYES:
      return Answer::kYes;
    case IDNO:
      return Answer::kNo;
    default:
      break;
  }
  switch (buttons) {
    case Buttons::kOk:
      return Answer::kOk;
    case Buttons::kOkCancel:
      return Answer::kCancel;
    case Buttons::kYesNo:
      return Answer::kNo;
  }
  return Answer::kOk;
}

}  // namespace

Win32Operator::Win32Operator() : probe_(std::make_unique<probe::Writer>()) {}

Win32Operator::~Win32Operator() = default;

Answer Win32Operator::message_box(const std::string& text, const std::string& title,
                                  Buttons buttons, Icon icon) {
  // Without an owner the box is modal to every window of the thread.
  const UINT modality = owner_ != 0 ? MB_APPLMODAL : MB_TASKMODAL;
  const win32::SystemFocus over_the_dialog;
  const int pressed = MessageBoxA(reinterpret_cast<HWND>(owner_), text.c_str(), title.c_str(),
                                  button_flags(buttons) | icon_flags(icon) | modality);
  return answer_for(pressed, buttons);
}

std::string Win32Operator::input_box(const std::string& prompt, const std::string& title,
                                     const std::string& default_text) {
  const win32::SystemFocus over_the_dialog;
  return win32::run_input_box(owner_, prompt, title, default_text);
}

void Win32Operator::beep() {
  probe_->beep();
  MessageBeep(MB_OK);
}

DialogEnd Win32Operator::run_dialog(const DialogLayout& layout, DialogHandler& handler) {
  const std::intptr_t outer = owner_;
  struct Restore {
    std::intptr_t& owner;
    std::intptr_t value;
    ~Restore() { owner = value; }
  } restore{owner_, outer};
  // The caller's window owns the dialog; a number that names no window is none.
  const auto given = static_cast<std::intptr_t>(layout.owner_window);
  const std::intptr_t owner = given != 0 && IsWindow(reinterpret_cast<HWND>(given)) ? given : outer;
  return win32::run_dialog(owner, layout, handler, *probe_,
                           [this](std::intptr_t window) { owner_ = window; });
}

}  // namespace tq
