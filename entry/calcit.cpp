#include "entry/entries.h"
#include "quickcalc/calc_dialog.h"
#include "quickcalc/calc_engine.h"

namespace tq {

std::string calcit(Platform& platform, std::int32_t owner_window) {
  CalcEngine engine;  // every call starts from a total of 0 and an empty entry
  CalcDialog dialog(engine);
  DialogLayout layout = calc_dialog_layout();
  layout.owner_window = owner_window;
  platform.ui.run_dialog(layout, dialog);
  return calc_result_text(engine.total());
}

}  // namespace tq
