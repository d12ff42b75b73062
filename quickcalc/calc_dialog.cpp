/*
 * Describes the calculator's window as data and turns its notifications into engine calls. The
 * entry lives both in the box and in the engine: a pad key goes to the engine first and then into
 * the box, whose change notification re-enters the handler and hands the text back, the same path
 * that typed text takes.
 */
#include "quickcalc/calc_dialog.h"

#include <array>
#include <utility>

namespace tq {
namespace {

// The pad's keys and the character each adds to the entry ("x" adds "*").
constexpr std::array<std::pair<int, char>, 15> kPadKeys = {{
    {301, '7'},
    {302, '8'},
    {303, '9'},
    {304, '4'},
    {305, '5'},
    {306, '6'},
    {307, '1'},
    {308, '2'},
    {309, '3'},
    {310, '0'},
    {calc_id::kPoint, '.'},
    {calc_id::kPlus, '+'},
    {calc_id::kMinus, '-'},
    {calc_id::kTimes, '*'},
    {calc_id::kDivide, '/'},
}};

// The zero character marks an id that is no pad key, so the handler can ignore it.
char pad_character(int id) {
  for (const auto& [key, character] : kPadKeys)
    if (key == id) return character;
  return '\0';
}

// At 20 by 14 units, the grid's steps of 21 across and 15 down leave one unit between keys.
ControlSpec button(int id, const char* text, int x, int y, unsigned extra = 0) {
  return {id, ControlKind::kButton, text, x, y, 20, 14, style::kTabStop | extra};
}

}  // namespace

DialogLayout calc_dialog_layout() {
  using namespace calc_id;
  constexpr unsigned kFixed = style::kFixedFont;
  DialogLayout layout;
  layout.title = "Quick-Calc";
  layout.width = 123;
  layout.height = 120;
  layout.font_name = "MS Sans Serif";
  layout.font_points = 8;
  layout.close_box = true;
  layout.minimize_box = true;
  layout.centred = true;
  layout.initial_focus = kEntryBox;
  layout.program_icon = true;
  layout.controls = {
      {kEntryBox, ControlKind::kEdit, "", 10, 30, 100, 14,
       style::kTabStop | style::kSunken | style::kAutoHScroll | kFixed},
      {kTotalLabel, ControlKind::kLabel, "", 65, 12, 48, 12, style::kRightAlign},
      {kTotalCaption, ControlKind::kLabel, "Total", 10, 12, 50, 12, 0},
      {kFrame, ControlKind::kGroup, "Calculator", 5, 2, 112, 25, 0},
      {kFrame, ControlKind::kGroup, "", 5, 24, 112, 90, 0},
      button(kClear, "C", 62, 95),
      button(301, "7", 20, 50),
      button(302, "8", 41, 50),
      button(303, "9", 62, 50),
      button(304, "4", 20, 65),
      button(305, "5", 41, 65),
      button(306, "6", 62, 65),
      button(307, "1", 20, 80),
      button(308, "2", 41, 80),
      button(309, "3", 62, 80),
      button(kPoint, ".", 20, 95, kFixed),
      button(310, "0", 41, 95),
      button(kPlus, "+", 83, 50, kFixed),
      button(kMinus, "-", 83, 65, kFixed),
      button(kTimes, "x", 83, 80, kFixed),
      button(kDivide, "/", 83, 95, kFixed),
  };
  return layout;
}

void CalcDialog::on_command(DialogView& view, int id, Notify code) {
  // Comes before the click test below, which would drop the box's change notifications.
  if (id == calc_id::kEntryBox) {
    // Every notification of the box, also the one raised by setting its text
    // below: an entry ending in an operator is applied at once.
    if (engine_.entry_changed(view.text(calc_id::kEntryBox))) {
      show_result(view);
      view.focus(calc_id::kEntryBox);
    }
    return;
  }
  // Confirms the engine's own copy of the entry, kept current by the box's notifications: with a
  // total of 2.00, "*3" gives 6.00.
  if (id == kIdEnter) {
    engine_.confirm();
    show_result(view);
    return;
  }
  if (id == kIdEscape) {
    view.end(DialogEnd::kCancelled);
    return;
  }
  if (code != Notify::kClicked) return;
  if (id == calc_id::kClear) {
    engine_.clear();
    show_result(view);
    view.focus(calc_id::kEntryBox);
    return;
  }
  if (const char character = pad_character(id); character != '\0') {
    // With "12" entered, the plus key makes "12+"; setting that text adds 12 and empties the box
    // before the call returns.
    engine_.append(character);
    // The box reports the change at once, which may apply the entry.
    view.set_text(calc_id::kEntryBox, engine_.entry());
    view.focus(calc_id::kEntryBox);
  }
}

void CalcDialog::on_close(DialogView& view) {
  view.end(DialogEnd::kClosed);
}

// Read from the controls, not the engine, so the total is empty until a result is first shown.
DialogState CalcDialog::state(DialogView& view) {
  return {{"entry", view.text(calc_id::kEntryBox)}, {"total", view.text(calc_id::kTotalLabel)}};
}

// Cannot recurse further: the engine refuses entries shorter than two characters, so the emptied
// box does not lead back here.
void CalcDialog::show_result(DialogView& view) {
  view.set_text(calc_id::kTotalLabel, engine_.total_text());
  // Emptying the box raises one more notification, which finds nothing to do.
  view.set_text(calc_id::kEntryBox, "");
}

}  // namespace tq
