#pragma once
// The Quick-Calc dialog: its layout as data and the handler that forwards the
// operator's keys and the entry box's notifications to the engine.

#include "platform/dialog.h"
#include "quickcalc/calc_engine.h"

namespace tq {

namespace calc_id {
inline constexpr int kEntryBox = 101;
inline constexpr int kTotalLabel = 102;
inline constexpr int kTotalCaption = 103;
inline constexpr int kFrame = 104;  // both group frames
inline constexpr int kPoint = 201;
inline constexpr int kClear = 202;
inline constexpr int kFirstDigit = 301;  // 301..310: 7 8 9 4 5 6 1 2 3 0
inline constexpr int kPlus = 311;
inline constexpr int kMinus = 312;
inline constexpr int kTimes = 313;
inline constexpr int kDivide = 314;
}  // namespace calc_id

// Window, fonts and controls in creation (tab) order.
DialogLayout calc_dialog_layout();

class CalcDialog : public DialogHandler {
 public:
  explicit CalcDialog(CalcEngine& engine) : engine_(engine) {}

  void on_command(DialogView& view, int id, Notify code) override;
  void on_close(DialogView& view) override;
  // {"entry": text of the entry box, "total": text of the total label}.
  DialogState state(DialogView& view) override;

 private:
  // After an operation: the total shown, the entry box emptied.
  void show_result(DialogView& view);

  CalcEngine& engine_;
};

}  // namespace tq
