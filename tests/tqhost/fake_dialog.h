#pragma once
// A small dialog for the operator tests: a text box, a list of three codes and
// three buttons, with a handler that logs every notification it gets. Choosing a
// list item puts its code into the text box (a nested change notification); OK
// or Enter with an empty text box raises a message box instead of ending.

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/operator.h"

namespace tq::test {

namespace fake_id {
inline constexpr int kLabel = 40;
inline constexpr int kText = 10;
inline constexpr int kList = 20;
inline constexpr int kOk = 30;
inline constexpr int kCancel = 31;
inline constexpr int kTimes = 32;
}  // namespace fake_id

DialogLayout fake_layout();

class FakeDialog : public DialogHandler {
 public:
  explicit FakeDialog(Operator& ui) : ui_(ui) {}

  void on_open(DialogView& view) override;
  void on_command(DialogView& view, int id, Notify code) override;
  void on_close(DialogView& view) override;
  // {"text": the text box, "selection": the list's selection}.
  DialogState state(DialogView& view) override;

  std::vector<std::string> log;

 private:
  Operator& ui_;
};

}  // namespace tq::test
