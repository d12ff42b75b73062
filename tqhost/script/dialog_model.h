#pragma once
// A dialog as the scripted and console faces keep it: the controls' texts, the
// list's items and selection, the focus, and how it ended. It is the DialogView
// the handler acts on, and it applies the script's events to the handler. As the
// real text box does, setting the text box's text raises its change notification
// at once, nested inside the caller; moving the list selection raises nothing.

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "tqhost/script/script_words.h"

namespace tq {

class DialogModel : public DialogView {
 public:
  DialogModel(const DialogLayout& layout, DialogHandler& handler);

  // DialogView. Ids that name no control read as empty text and no selection.
  std::string text(int id) override;
  void set_text(int id, const std::string& text) override;
  int selection(int list_id) override;
  void select(int list_id, int index) override;
  std::string item(int list_id, int index) override;
  void focus(int id) override;
  void end(DialogEnd how) override;

  // Opens the dialog: the handler's on_open.
  void open();
  // One event of the script, delivered to the handler as the control would send it.
  void apply(const script::DialogEvent& event);

  const DialogLayout& layout() const { return layout_; }
  // The current text of the control at this position of the layout.
  const std::string& text_at(std::size_t index) const { return texts_[index]; }
  int selected_item() const { return selection_; }
  int focused() const { return focus_; }
  bool ended() const { return ended_; }
  DialogEnd how() const { return how_; }

 private:
  // Position of the first control with this id, or -1.
  int position(int id) const;
  bool is_list(int id) const;
  void notify(int id, Notify code);

  const DialogLayout& layout_;
  DialogHandler& handler_;
  std::vector<std::string> texts_;  // by position in the layout
  int selection_ = -1;
  int focus_ = 0;
  bool ended_ = false;
  DialogEnd how_ = DialogEnd::kClosed;
  int nesting_ = 0;
};

}  // namespace tq
