/*
 * Shows a modal text prompt and hands back what was typed. run_input_box builds the layout, turns
 * it into a template and blocks in the system's dialog loop, while box_procedure fills in a Box on
 * the caller's stack. The Box's address travels as the init parameter and is kept in DWLP_USER, so
 * it stays valid for as long as the window lives.
 */
#include "platform/win32/input_box.h"

#include "platform/win32/windows_api.h"

#include "platform/dialog.h"
#include "platform/win32/dialog_template.h"

// This module, as its instance handle: the linker gives the symbol this name.
extern "C" IMAGE_DOS_HEADER __ImageBase;  // NOLINT(bugprone-reserved-identifier)

namespace tq::win32 {

namespace {

DialogLayout input_box_layout(const std::string& prompt, const std::string& title,
                              const std::string& default_text) {
  using namespace style;
  DialogLayout layout;
  layout.title = title;
  layout.width = 240;
  layout.height = 76;
  layout.close_box = true;
  layout.centred = true;
  // Rectangles are x, y, width, height in dialog units. The right edges agree: 6 + 228 for the
  // text box and 186 + 48 for the buttons both give 234, leaving the same margin of 6 in the width
  // of 240.
  layout.controls = {
      {input_box_id::kPrompt, ControlKind::kLabel, prompt, 6, 6, 172, 44, 0},
      {input_box_id::kText, ControlKind::kEdit, default_text, 6, 56, 228, 13,
       kTabStop | kSunken | kAutoHScroll},
      {IDOK, ControlKind::kButton, "OK", 186, 6, 48, 14, kTabStop | kCentreText},
      {IDCANCEL, ControlKind::kButton, "Cancel", 186, 24, 48, 14, kTabStop | kCentreText},
  };
  return layout;
}

struct Box {
  std::string text;
  bool accepted = false;
};

INT_PTR CALLBACK box_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(window, DWLP_USER, lparam);
      // The prompt is shown as written: an ampersand is no accelerator.
      HWND prompt = GetDlgItem(window, input_box_id::kPrompt);
      SetWindowLongPtrA(prompt, GWL_STYLE, GetWindowLongPtrA(prompt, GWL_STYLE) | SS_NOPREFIX);
      SendMessageA(window, DM_SETDEFID, IDOK, 0);
      HWND text = GetDlgItem(window, input_box_id::kText);
      // Selects the whole default text, so that typing replaces it.
      SendMessageA(text, EM_SETSEL, 0, -1);
      SetFocus(text);
      // FALSE because the focus is already set; TRUE would let the system move it to the first tab
      // stop.
      return FALSE;
    }
    case WM_COMMAND: {
      auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(window, DWLP_USER));
      const int id = LOWORD(wparam);
      // Notices from the text box arrive here too, under its own id, and must not end the dialog.
      if (box == nullptr || (id != IDOK && id != IDCANCEL)) return FALSE;
      if (id == IDOK) {
        HWND text = GetDlgItem(window, input_box_id::kText);
        int length = GetWindowTextLengthA(text);
        // One byte more than the text for the terminating null, which the count returned below
        // leaves out: "abc" takes a buffer of 4 and is cut back to 3.
        box->text.assign(static_cast<std::size_t>(length) + 1, '\0');
        int got = GetWindowTextA(text, box->text.data(), length + 1);
        box->text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
        box->accepted = true;
      }
      EndDialog(window, id);
      return TRUE;
    }
    default:
      return FALSE;  // a close request becomes Cancel
  }
}

}  // namespace

std::string run_input_box(std::intptr_t owner, const std::string& prompt, const std::string& title,
                          const std::string& default_text) {
  const DialogLayout layout = input_box_layout(prompt, title, default_text);
  std::vector<std::uint16_t> words = dialog_template(layout);
  Box box;
  DialogBoxIndirectParamA(
      reinterpret_cast<HINSTANCE>(&__ImageBase), reinterpret_cast<LPCDLGTEMPLATEA>(words.data()),
      reinterpret_cast<HWND>(owner), &box_procedure, reinterpret_cast<LPARAM>(&box));
  // A dialog that could not be shown leaves accepted false and so reads as Cancel. An empty text
  // confirmed with OK gives the same result.
  return box.accepted ? box.text : std::string();
}

}  // namespace tq::win32
