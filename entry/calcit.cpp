#include "entry/entries.h"
#include "quickcalc/calc_dialog.h"
#include "quickcalc/calc_engine.h"

namespace tq {

std::string calcit(Platform& platform, std::int32_t owner_window) {
  // The dialog service takes no owner window: the face that shows the dialog picks it.
  (void)owner_window;
  CalcEngine engine;  // every call starts from a total of 0 and an empty entry
  CalcDialog dialog(engine);
  platform.ui.run_dialog(calc_dialog_layout(), dialog);
  return calc_result_text(engine.total());
}

}  // namespace tq
