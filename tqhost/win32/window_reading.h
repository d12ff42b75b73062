#pragma once
// Reading the library's windows from another thread of the process, as an
// operator sees them: message boxes (text, title, buttons, icon), the input box
// and the run-time dialogs, with their controls' rectangles measured from the
// real windows and turned back into dialog units.

#include "platform/win32/windows_api.h"

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/operator.h"

namespace tq::host::win32 {

// A window's text (WM_GETTEXT, answered by the window's own thread).
std::string window_text(HWND window);

// The visible dialog windows (class #32770) of a thread, topmost first.
std::vector<HWND> dialog_windows(DWORD thread);

enum class WindowKind { kMessageBox, kInputBox, kDialog };
WindowKind kind_of(HWND window);

struct MessageBoxWindow {
  std::string title;
  std::string text;
  Buttons buttons = Buttons::kOk;
  Icon icon = Icon::kNone;
};
MessageBoxWindow read_message_box(HWND box);
// The button of a message box that gives this answer.
HWND message_box_button(HWND box, Answer answer);

struct InputBoxWindow {
  std::string title;
  std::string prompt;
  std::string text;
};
InputBoxWindow read_input_box(HWND box);

// The dialog as it is on the screen: title, client size, the controls in creation
// order with their kinds, texts and rectangles, and the list box's lines.
DialogLayout read_dialog(HWND dialog);

// Waits until a window's thread has handled what was sent to it before (a sent
// message is answered only from the thread's message loop). False when the window
// is gone or does not answer.
bool settle(HWND window);

}  // namespace tq::host::win32
