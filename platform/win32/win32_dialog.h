#pragma once
// One run of a run-time dialog on Windows: the template built from the layout,
// the real controls as the handler's DialogView, and the window's notifications
// handed to the handler (a handler's exception ends the dialog and is thrown again
// once the system's dialog loop has returned: it never crosses the system's code).

#include <cstdint>
#include <functional>

#include "platform/dialog.h"

namespace tq::probe {
class Writer;
}

namespace tq::win32 {

// Focus changes that the library itself causes (a dialog opening, the handler
// moving the focus, a message or input box over a dialog) are not the operator's
// doing: while a SystemFocus lives, the focus notifications they raise are not
// handed to the handler. The scripted face raises none for them either, so both
// faces hand the handler the same events.
class SystemFocus {
 public:
  SystemFocus();
  ~SystemFocus();
  SystemFocus(const SystemFocus&) = delete;
  SystemFocus& operator=(const SystemFocus&) = delete;
  static bool active();
};

// owner: a window handle as a number (0: none). opened is told the dialog's
// window handle once it exists, for the boxes it may show.
DialogEnd run_dialog(std::intptr_t owner, const DialogLayout& layout, DialogHandler& handler,
                     probe::Writer& probe, const std::function<void(std::intptr_t)>& opened);

}  // namespace tq::win32
