#include "tqhost/win32/window_reading.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/win32/input_box.h"

namespace tq::host::win32 {

namespace {

// A window that does not answer within this long counts as gone.
constexpr UINT kAnswerMillis = 5000;

constexpr int kMessageTextId = 0xFFFF;  // the static that holds a message box's text

LRESULT ask(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool& answered) {
  DWORD_PTR result = 0;
  answered = SendMessageTimeoutA(window, message, wparam, lparam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                 kAnswerMillis, &result) != 0;
  return static_cast<LRESULT>(result);
}

LRESULT ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  bool answered = false;
  return ask(window, message, wparam, lparam, answered);
}

std::string class_name(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

bool same_name(const std::string& a, const char* b) {
  return lstrcmpiA(a.c_str(), b) == 0;
}

std::vector<HWND> children(HWND parent) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    found.push_back(child);
  }
  return found;
}

bool visible_child(HWND parent, int id) {
  HWND child = GetDlgItem(parent, id);
  return child != nullptr && IsWindowVisible(child);
}

std::optional<ControlKind> control_kind(HWND control) {
  const std::string name = class_name(control);
  if (same_name(name, "Static")) return ControlKind::kLabel;
  if (same_name(name, "Edit")) return ControlKind::kEdit;
  if (same_name(name, "ListBox")) return ControlKind::kList;
  if (same_name(name, "Button")) {
    const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
    return (style & BS_TYPEMASK) == BS_GROUPBOX ? ControlKind::kGroup : ControlKind::kButton;
  }
  return std::nullopt;
}

// The dialog-unit value that the system turns into these pixels (it computes
// pixels = MulDiv(units, base, per)), or the nearest one.
int dialog_units(int pixels, int base, int per) {
  if (base <= 0) return pixels;
  const int guess = MulDiv(pixels, per, base);
  int best = guess;
  int best_error = -1;
  for (int units = guess - 2; units <= guess + 2; ++units) {
    const int error = std::abs(MulDiv(units, base, per) - pixels);
    if (best_error < 0 || error < best_error) {
      best = units;
      best_error = error;
    }
  }
  return best;
}

}  // namespace

std::string window_text(HWND window) {
  bool answered = false;
  const LRESULT length = ask(window, WM_GETTEXTLENGTH, 0, 0, answered);
  if (!answered || length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT got =
      ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), answered);
  text.resize(answered && got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

namespace {
BOOL CALLBACK collect_dialog(HWND window, LPARAM into) {
  if (IsWindowVisible(window) && same_name(class_name(window), "#32770")) {
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(window);
  }
  return TRUE;
}
}  // namespace

std::vector<HWND> dialog_windows(DWORD thread) {
  std::vector<HWND> found;
  EnumThreadWindows(thread, &collect_dialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

WindowKind kind_of(HWND window) {
  HWND text = GetDlgItem(window, tq::win32::input_box_id::kText);
  if (text != nullptr && GetDlgItem(window, tq::win32::input_box_id::kPrompt) != nullptr &&
      same_name(class_name(text), "Edit")) {
    return WindowKind::kInputBox;
  }
  if (GetDlgItem(window, kMessageTextId) != nullptr) return WindowKind::kMessageBox;
  return WindowKind::kDialog;
}

MessageBoxWindow read_message_box(HWND box) {
  MessageBoxWindow read;
  read.title = window_text(box);
  read.text = window_text(GetDlgItem(box, kMessageTextId));
  if (visible_child(box, IDYES) || visible_child(box, IDNO)) {
    read.buttons = Buttons::kYesNo;
  } else if (visible_child(box, IDCANCEL)) {
    read.buttons = Buttons::kOkCancel;
  } else {
    read.buttons = Buttons::kOk;
  }
  // The icon is a static showing one of the system's shared icons.
  const HICON information = LoadIconA(nullptr, IDI_INFORMATION);
  const HICON stop = LoadIconA(nullptr, IDI_HAND);
  for (HWND child : children(box)) {
    if (!IsWindowVisible(child) || !same_name(class_name(child), "Static")) continue;
    if ((GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
    const auto icon = reinterpret_cast<HICON>(ask(child, STM_GETICON));
    if (icon == information) read.icon = Icon::kInformation;
    if (icon == stop) read.icon = Icon::kStop;
  }
  return read;
}

HWND message_box_button(HWND box, Answer answer) {
  switch (answer) {
    case Answer::kOk:
      return GetDlgItem(box, IDOK);
    case Answer::kCancel:
      return GetDlgItem(box, IDCANCEL);
    case Answer::kYes:
      return GetDlgItem(box, IDYES);
    case Answer::kNo:
      return GetDlgItem(box, IDNO);
  }
  return nullptr;
}

InputBoxWindow read_input_box(HWND box) {
  InputBoxWindow read;
  read.title = window_text(box);
  read.prompt = window_text(GetDlgItem(box, tq::win32::input_box_id::kPrompt));
  read.text = window_text(GetDlgItem(box, tq::win32::input_box_id::kText));
  return read;
}

DialogLayout read_dialog(HWND dialog) {
  DialogLayout layout;
  layout.title = window_text(dialog);
  RECT base{0, 0, 4, 8};
  MapDialogRect(dialog, &base);
  const int base_x = base.right;
  const int base_y = base.bottom;
  RECT client{};
  GetClientRect(dialog, &client);
  layout.width = dialog_units(client.right - client.left, base_x, 4);
  layout.height = dialog_units(client.bottom - client.top, base_y, 8);
  for (HWND control : children(dialog)) {
    const std::optional<ControlKind> kind = control_kind(control);
    if (!kind) continue;
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    ControlSpec spec;
    spec.id = GetDlgCtrlID(control);
    spec.kind = *kind;
    spec.text = window_text(control);
    spec.x = dialog_units(box.left, base_x, 4);
    spec.y = dialog_units(box.top, base_y, 8);
    spec.width = dialog_units(box.right - box.left, base_x, 4);
    spec.height = dialog_units(box.bottom - box.top, base_y, 8);
    layout.controls.push_back(std::move(spec));
    if (*kind == ControlKind::kList && layout.items.empty()) {
      const LRESULT count = ask(control, LB_GETCOUNT);
      for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ask(control, LB_GETTEXTLEN, i);
        std::string line(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        const LRESULT got = ask(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        line.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        layout.items.push_back(std::move(line));
      }
    }
  }
  return layout;
}

bool settle(HWND window) {
  bool answered = false;
  ask(window, WM_NULL, 0, 0, answered);
  return answered && IsWindow(window);
}

}  // namespace tq::host::win32
