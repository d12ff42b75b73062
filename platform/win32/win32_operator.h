#pragma once
// The operator on Windows: the system's message box and beep, an input box and
// the run-time dialogs built as in-memory dialog templates, all modal on the
// caller's thread. A dialog is owned by the layout's owner window (when it names
// a window); boxes shown while a dialog runs are owned by that dialog, others by
// no window (modal to every window of the thread).

#include <cstdint>
#include <memory>

#include "platform/operator.h"

namespace tq {

namespace probe {
class Writer;
}

class Win32Operator : public Operator {
 public:
  Win32Operator();
  ~Win32Operator() override;

  Answer message_box(const std::string& text, const std::string& title, Buttons buttons,
                     Icon icon) override;
  std::string input_box(const std::string& prompt, const std::string& title,
                        const std::string& default_text) override;
  void beep() override;
  DialogEnd run_dialog(const DialogLayout& layout, DialogHandler& handler) override;

 private:
  std::intptr_t owner_ = 0;  // the window that owns what is shown now
  std::unique_ptr<probe::Writer> probe_;
};

}  // namespace tq
