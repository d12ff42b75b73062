/*
 * Supplies a fixed dialog layout and a handler whose log lets a test compare the exact order of
 * notifications. The handler keeps no copy of the dialog's state: text and selection are read from
 * the view whenever they are needed, and state() reports those same two values. Setting the text
 * box from the list branch comes back into on_command as a change before that branch goes on, so
 * the handler is re-entered. With an empty text box, OK or Enter puts a message box to the
 * operator given at construction and leaves the dialog open.
 */
#include "tests/tqhost/fake_dialog.h"

namespace tq::test {

DialogLayout fake_layout() {
  DialogLayout layout;
  layout.title = "Pick Client";
  layout.width = 200;
  layout.height = 100;
  // Tests reach into this list by position, the text box at index 1 and the list at index 2, so a
  // new control belongs at the end.
  layout.controls = {
      {fake_id::kLabel, ControlKind::kLabel, "Code:", 4, 4, 30, 12, 0},
      {fake_id::kText, ControlKind::kEdit, "", 40, 4, 80, 12, 0},
      {fake_id::kList, ControlKind::kList, "", 40, 20, 120, 40, 0},
      {fake_id::kOk, ControlKind::kButton, "OK", 10, 80, 40, 14, 0},
      {fake_id::kCancel, ControlKind::kButton, "CANCEL", 60, 80, 40, 14, 0},
      {fake_id::kTimes, ControlKind::kButton, "x", 110, 80, 20, 14, 0},
  };
  layout.items = {"AB *Alpha", "B  *Beta", "CD *Gamma"};
  return layout;
}

void FakeDialog::on_open(DialogView& view) {
  log.push_back("open:" + view.text(fake_id::kText));
}

void FakeDialog::on_command(DialogView& view, int id, Notify code) {
  if (id == fake_id::kText) {
    log.push_back(code == Notify::kSetFocus ? "focus" : "changed:" + view.text(fake_id::kText));
  } else if (id == fake_id::kList) {
    int index = view.selection(fake_id::kList);
    log.push_back((code == Notify::kDblClick ? "dblclick:" : "select:") + std::to_string(index));
    std::string item = view.item(fake_id::kList, index);
    // The code is what stands before the first blank: "B  *Beta" gives "B".
    view.set_text(fake_id::kText, item.substr(0, item.find(' ')));
    // Logged once set_text has returned, so a "changed:" entry from inside it stands before this
    // one.
    log.push_back("list done");
    if (code == Notify::kDblClick) view.end(DialogEnd::kAccepted);
  } else if (id == fake_id::kOk || id == kIdEnter) {
    if (view.text(fake_id::kText).empty()) {
      Answer answer = ui_.message_box("You must select a client", "Select Client", Buttons::kOk,
                                      Icon::kInformation);
      log.push_back(answer == Answer::kOk ? "told" : "?");
    } else {
      view.end(DialogEnd::kAccepted);
    }
  } else if (id == fake_id::kCancel) {
    view.end(DialogEnd::kCancelled);
  } else if (id == fake_id::kTimes) {
    log.push_back("times");
  } else if (id == kIdEscape) {
    log.push_back("escape");
  }
}

void FakeDialog::on_close(DialogView& view) {
  view.end(DialogEnd::kClosed);
}

DialogState FakeDialog::state(DialogView& view) {
  return {{"text", view.text(fake_id::kText)},
          {"selection", static_cast<long long>(view.selection(fake_id::kList))}};
}

}  // namespace tq::test
