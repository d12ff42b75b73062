#pragma once
// The operator on Windows: the system's message box and beep, an input box and
// the run-time dialogs built as in-memory dialog templates, all modal on the
// caller's thread. Boxes shown while a dialog runs are owned by that dialog;
// otherwise by the owner window given here (none: the box is modal to the
// thread's windows).

#include <cstdint>
#include <memory>

#include "platform/operator.h"

namespace tq {

namespace probe {
class Writer;
}

class Win32Operator : public Operator {
 public:
  // owner_window: a window handle as a number; 0, or a value that names no
  // window, means none.
  explicit Win32Operator(std::intptr_t owner_window = 0);
  ~Win32Operator() override;

  Answer message_box(const std::string& text, const std::string& title, Buttons buttons,
                     Icon icon) override;
  std::string input_box(const std::string& prompt, const std::string& title,
                        const std::string& default_text) override;
  void beep() override;
  DialogEnd run_dialog(const DialogLayout& layout, DialogHandler& handler) override;

 private:
  std::intptr_t owner_;   // the window that owns what is shown now
  std::unique_ptr<probe::Writer> probe_;
};

}  // namespace tq
