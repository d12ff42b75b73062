/*
 * Runs a DialogLayout as a real modal dialog and connects its messages to a DialogHandler. The
 * window procedure finds the Win32Dialog through DWLP_USER, turns messages into notifications and
 * passes them through dispatch, which guards against exceptions and reports the state to the
 * probe. The handler acts on the controls through the DialogView methods and finishes with end.
 * How the dialog ended, or the exception that stopped it, is kept in the object until the system's
 * loop returns to run. A count of open SystemFocus scopes tells command which focus notices to
 * drop.
 */
#include "platform/win32/win32_dialog.h"

#include "platform/win32/windows_api.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/win32/dialog_template.h"
#include "platform/win32/operator_probe.h"

// This module, as its instance handle: the linker gives the symbol this name.
extern "C" IMAGE_DOS_HEADER __ImageBase;  // NOLINT(bugprone-reserved-identifier)

namespace tq::win32 {

namespace {

// SystemFocus scopes open now (the library runs on one thread).
int system_focus_scopes = 0;

bool is_focus_notice(Notify notify) {
  return notify == Notify::kSetFocus || notify == Notify::kKillFocus;
}

// The value EndDialog gives the dialog loop; how it ended is kept in the view.
constexpr INT_PTR kEnded = 1;

std::string window_text(HWND window) {
  if (window == nullptr) return {};
  int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int got = GetWindowTextA(window, text.data(), length + 1);
  // The length asked for first may be larger than the text really copied, so the count returned by
  // the copy decides.
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

// Lives for one run of one dialog. It holds references to the layout, handler, probe and callback,
// which must outlast run.
class Win32Dialog : public DialogView {
 public:
  Win32Dialog(const DialogLayout& layout, DialogHandler& handler, probe::Writer& probe,
              const std::function<void(std::intptr_t)>& opened)
      : layout_(layout), handler_(handler), probe_(probe), opened_(opened) {}

  DialogEnd run(HWND owner) {
    std::vector<std::uint16_t> words = dialog_template(layout_);
    INT_PTR result = DialogBoxIndirectParamA(
        reinterpret_cast<HINSTANCE>(&__ImageBase), reinterpret_cast<LPCDLGTEMPLATEA>(words.data()),
        owner, &Win32Dialog::procedure, reinterpret_cast<LPARAM>(this));
    // A handler's exception comes first, since fail also sets ended_ and the result would
    // otherwise look like a normal end. A result without ended_ means that the dialog was never
    // shown.
    if (failure_) std::rethrow_exception(failure_);
    if (result == -1 || !ended_) throw std::runtime_error("the dialog could not be shown");
    return how_;
  }

  // DialogView over the real controls.
  std::string text(int id) override { return window_text(control(id)); }

  void set_text(int id, const std::string& text) override {
    // The edit control reports the change at once (WM_COMMAND from inside
    // WM_SETTEXT), so the handler runs nested inside this call.
    if (HWND window = control(id)) SetWindowTextA(window, text.c_str());
  }

  int selection(int list_id) override {
    HWND list = list_control(list_id);
    if (list == nullptr) return -1;
    LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
  }

  // LB_SETCURSEL sends no LBN_SELCHANGE, so the handler does not hear of its own selection. An
  // index of -1 clears the selection.
  void select(int list_id, int index) override {
    if (HWND list = list_control(list_id)) SendMessageA(list, LB_SETCURSEL, index, 0);
  }

  std::string item(int list_id, int index) override {
    HWND list = list_control(list_id);
    if (list == nullptr || index < 0) return {};
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return {};
    // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    LRESULT got = SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
    return text;
  }

  void focus(int id) override {
    // The focus notices are sent while the message below is being handled, so this scope is still
    // open when command receives them and drops them.
    const SystemFocus moved_by_the_library;
    if (HWND window = control(id))
      SendMessageA(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
  }

  void end(DialogEnd how) override {
    if (ended_) return;  // the first end stands
    // Set before EndDialog, because closing down can send further notifications, which dispatch
    // then refuses.
    ended_ = true;
    how_ = how;
    probe_.dialog_ending(how);
    EndDialog(window_, kEnded);
  }

 private:
  static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrA(window, DWLP_USER, lparam);
      auto* dialog = reinterpret_cast<Win32Dialog*>(lparam);
      dialog->window_ = window;
      // Covers all of initialise, so command drops focus notices sent during it. When initialise
      // returns TRUE, the system sets the focus after this scope has closed, and that notice is
      // passed on.
      const SystemFocus opening;
      return dialog->initialise();
    }
    auto* dialog = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG has stored the pointer.
    if (dialog == nullptr) return FALSE;
    switch (message) {
      case WM_COMMAND:
        dialog->command(wparam);
        return TRUE;
      case WM_CLOSE:
        dialog->dispatch(WM_CLOSE, 0, [dialog] { dialog->handler_.on_close(*dialog); });
        // TRUE keeps the system from turning the close request into a cancel command, which would
        // reach the handler as kIdEscape as well.
        return TRUE;
      case WM_DESTROY:
        // The icon was loaded without LR_SHARED, so the dialog owns it and must free it.
        if (dialog->icon_ != nullptr) DestroyIcon(dialog->icon_);
        dialog->icon_ = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  }

  // Fonts, list lines and icon are set before on_open, so the handler finds finished controls and
  // can already select a line.
  INT_PTR initialise() {
    opened_(reinterpret_cast<std::intptr_t>(window_));
    HGDIOBJ fixed = GetStockObject(SYSTEM_FIXED_FONT);
    for (const ControlSpec& spec : layout_.controls) {
      if (spec.styles & style::kFixedFont) {
        SendMessageA(GetDlgItem(window_, spec.id), WM_SETFONT, reinterpret_cast<WPARAM>(fixed),
                     FALSE);
      }
      if (spec.kind == ControlKind::kList) {
        HWND list = GetDlgItem(window_, spec.id);
        for (const std::string& line : layout_.items) {
          SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
        if (layout_.list_horizontal_extent > 0) {
          SendMessageA(list, LB_SETHORIZONTALEXTENT, layout_.list_horizontal_extent, 0);
        }
      }
    }
    if (layout_.program_icon) {
      // The library's own icon, found through its module name; without the
      // module the dialog has no icon.
      if (HMODULE library = GetModuleHandleA("tqmclose.dll")) {
        icon_ = static_cast<HICON>(LoadImageA(library, "PROGRAM", IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), 0));
        if (icon_ != nullptr)
          SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
      }
    }
    // Comes before on_open: it clears the old state in the probe, and a handler that ends the
    // dialog at once is still counted as opened before it is counted as ended.
    probe_.dialog_opened();
    dispatch(WM_INITDIALOG, 0, [this] { handler_.on_open(*this); });
    // An initial focus that names no control of the layout gives null and falls through to the
    // first tab stop.
    if (HWND first = layout_.initial_focus != 0 ? control(layout_.initial_focus) : nullptr) {
      SetFocus(first);  // its focus notification reaches the handler as on Windows
      return FALSE;
    }
    return TRUE;  // the system focuses the first tab stop
  }

  void command(WPARAM wparam) {
    // The low word names the control and the high word its notice: 0x03000005 is EN_CHANGE
    // (0x0300) from control 5.
    const int id = LOWORD(wparam);
    const unsigned code = HIWORD(wparam);
    const ControlSpec* spec = find(id);
    if (spec == nullptr) {
      // The keyboard's default and cancel commands (Enter, Escape) name no control.
      if (id == IDOK || id == IDCANCEL) {
        const int command_id = id == IDOK ? kIdEnter : kIdEscape;
        dispatch(WM_COMMAND, static_cast<std::uint32_t>(wparam),
                 [&] { handler_.on_command(*this, command_id, Notify::kClicked); });
      }
      return;
    }
    std::optional<Notify> notify = notification(spec->kind, code);
    if (!notify) return;
    if (is_focus_notice(*notify) && SystemFocus::active()) return;
    dispatch(WM_COMMAND, static_cast<std::uint32_t>(wparam),
             [&] { handler_.on_command(*this, id, *notify); });
  }

  // The notifications the handler hears, by the kind of control that sends them.
  static std::optional<Notify> notification(ControlKind kind, unsigned code) {
    // The kind must be known first, because the codes overlap: 1 is LBN_SELCHANGE from a list but
    // means something else from a button. Codes not named here are dropped.
    switch (kind) {
      case ControlKind::kEdit:
        if (code == EN_CHANGE) return Notify::kChanged;
        if (code == EN_SETFOCUS) return Notify::kSetFocus;
        if (code == EN_KILLFOCUS) return Notify::kKillFocus;
        return std::nullopt;
      case ControlKind::kList:
        if (code == LBN_SELCHANGE) return Notify::kSelChange;
        if (code == LBN_DBLCLK) return Notify::kDblClick;
        if (code == LBN_SETFOCUS) return Notify::kSetFocus;
        if (code == LBN_KILLFOCUS) return Notify::kKillFocus;
        return std::nullopt;
      case ControlKind::kButton:
        if (code == BN_CLICKED) return Notify::kClicked;
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  // Hands one notification to the handler. Once the dialog has ended (or failed),
  // the notifications of its closing down are not handed on. After a notification
  // handled at the outermost level, the handler's state goes to the probe.
  template <typename Call>
  void dispatch(std::uint32_t message, std::uint32_t wparam, Call call) {
    if (ended_ || failure_) return;
    // Counts nested calls. When a click handler calls set_text, the depth goes 1, 2, 1, 0, and the
    // probe hears only of the click, with the state after all its effects.
    ++depth_;
    try {
      call();
    } catch (...) {
      // An exception must not pass through the system's own frames between here and run, so it is
      // stored and thrown again there.
      fail(std::current_exception());
    }
    --depth_;
    // A notification that ended the dialog is still reported: EndDialog destroys the window only
    // after the procedure returns, so state can still read the controls. The opening call is left
    // out because no notification caused it.
    if (depth_ == 0 && !failure_ && message != WM_INITDIALOG) {
      try {
        probe_.dispatched(message, wparam, handler_.state(*this));
      } catch (...) {
        fail(std::current_exception());
      }
    }
  }

  void fail(std::exception_ptr failure) {
    // The first failure is kept. The probe is not told of an end, and how_ keeps its value, since
    // run throws instead of returning it.
    if (!failure_) failure_ = std::move(failure);
    if (!ended_) {
      ended_ = true;
      EndDialog(window_, kEnded);
    }
  }

  const ControlSpec* find(int id) const {
    for (const ControlSpec& spec : layout_.controls) {
      if (spec.id == id) return &spec;
    }
    return nullptr;
  }
  // Ids outside the layout give null, which the view methods treat as an empty text or as nothing
  // to do.
  HWND control(int id) const { return find(id) != nullptr ? GetDlgItem(window_, id) : nullptr; }
  HWND list_control(int id) const {
    const ControlSpec* spec = find(id);
    // Other kinds of control give null, so that list box messages go only to list boxes.
    return spec != nullptr && spec->kind == ControlKind::kList ? GetDlgItem(window_, id) : nullptr;
  }

  const DialogLayout& layout_;
  DialogHandler& handler_;
  probe::Writer& probe_;
  const std::function<void(std::intptr_t)>& opened_;
  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  int depth_ = 0;
  bool ended_ = false;
  DialogEnd how_ = DialogEnd::kClosed;
  std::exception_ptr failure_;
};

}  // namespace

SystemFocus::SystemFocus() {
  // A count and not a flag, because scopes nest: focus called from on_open takes it from 1 to 2
  // and back, and the opening scope must still hold afterwards.
  ++system_focus_scopes;
}
SystemFocus::~SystemFocus() {
  --system_focus_scopes;
}
bool SystemFocus::active() {
  return system_focus_scopes > 0;
}

DialogEnd run_dialog(std::intptr_t owner, const DialogLayout& layout, DialogHandler& handler,
                     probe::Writer& probe, const std::function<void(std::intptr_t)>& opened) {
  // opened is called once with the window handle, before the controls are filled and before the
  // handler's on_open.
  Win32Dialog dialog(layout, handler, probe, opened);
  return dialog.run(reinterpret_cast<HWND>(owner));
}

}  // namespace tq::win32
