#pragma once
// Run-time dialogs: the layout is data (one table per dialog), the behaviour a
// DialogHandler that receives notifications and acts on a DialogView. The same
// handler drives the scripted, console and Win32 faces.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tq {

enum class ControlKind { kLabel, kGroup, kButton, kEdit, kList };

// Style bits that matter to the faces; the Win32 face turns them into window styles.
namespace style {
inline constexpr unsigned kTabStop = 1u << 0;
inline constexpr unsigned kFixedFont = 1u << 1;    // the system's fixed-pitch font
inline constexpr unsigned kRightAlign = 1u << 2;   // label text right-aligned
inline constexpr unsigned kCentreText = 1u << 3;   // button text centred
inline constexpr unsigned kSunken = 1u << 4;       // sunken client edge
inline constexpr unsigned kHScroll = 1u << 5;      // scrolls sideways / horizontal bar
inline constexpr unsigned kVScroll = 1u << 6;      // vertical scroll bar
inline constexpr unsigned kNotify = 1u << 7;       // list reports selection and double clicks
inline constexpr unsigned kNoSort = 1u << 8;       // list keeps insertion order
inline constexpr unsigned kAutoHScroll = 1u << 9;  // edit scrolls sideways
}  // namespace style

struct ControlSpec {
  int id = 0;
  ControlKind kind = ControlKind::kLabel;
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  unsigned styles = 0;
};

struct DialogLayout {
  std::string title;
  int width = 0, height = 0;          // dialog units
  std::vector<ControlSpec> controls;  // creation order = tab order
  std::vector<std::string> items;     // list-box lines, in order
  int list_horizontal_extent = 0;     // pixels, 0 = none
  std::string font_name = "MS Sans Serif";
  int font_points = 8;
  bool close_box = false;  // system menu with close control
  bool minimize_box = false;
  bool centred = true;
  // The control id that has the focus when the dialog opens, 0 = system's choice.
  int initial_focus = 0;
  bool program_icon = false;      // small icon "PROGRAM" from the library's resources
  std::int32_t owner_window = 0;  // the caller's window handle, 0 = no owner
};

// Notifications a control sends (WM_COMMAND codes on Win32).
enum class Notify { kChanged, kSetFocus, kKillFocus, kSelChange, kDblClick, kClicked };

// Command ids of the keyboard's default and cancel commands.
inline constexpr int kIdEnter = 1;
inline constexpr int kIdEscape = 2;

enum class DialogEnd { kAccepted, kCancelled, kClosed };

class DialogView {
 public:
  virtual ~DialogView() = default;
  virtual std::string text(int id) = 0;
  // Sets a control's text. For an edit control this raises its change
  // notification at once, nested inside the caller, as the real control does.
  virtual void set_text(int id, const std::string& text) = 0;
  virtual int selection(int list_id) = 0;  // -1 for none
  // Moves the list selection; raises no notification. -1 clears it.
  virtual void select(int list_id, int index) = 0;
  virtual std::string item(int list_id, int index) = 0;
  virtual void focus(int id) = 0;
  virtual void end(DialogEnd how) = 0;
};

using StateValue = std::variant<std::string, long long>;
using DialogState = std::vector<std::pair<std::string, StateValue>>;

class DialogHandler {
 public:
  virtual ~DialogHandler() = default;
  virtual void on_open(DialogView& view) { (void)view; }
  // A control notification or a command: id is the control id, or kIdEnter /
  // kIdEscape with Notify::kClicked for the keyboard's commands.
  virtual void on_command(DialogView& view, int id, Notify code) = 0;
  // A close request from the window system.
  virtual void on_close(DialogView& view) = 0;
  // The state written to the transcript after each event.
  virtual DialogState state(DialogView& view) = 0;
};

}  // namespace tq
