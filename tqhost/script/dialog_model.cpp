#include "tqhost/script/dialog_model.h"

#include <stdexcept>

namespace tq {

namespace {
// Notifications raised from inside notifications (a handler setting the text box
// from its own change handling) deeper than this are a handler that never settles.
constexpr int kMaxNesting = 64;
}  // namespace

DialogModel::DialogModel(const DialogLayout& layout, DialogHandler& handler)
    : layout_(layout), handler_(handler), focus_(layout.initial_focus) {
  texts_.reserve(layout.controls.size());
  for (const ControlSpec& spec : layout.controls) texts_.push_back(spec.text);
}

int DialogModel::position(int id) const {
  for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
    if (layout_.controls[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

bool DialogModel::is_list(int id) const {
  int at = position(id);
  return at >= 0 && layout_.controls[at].kind == ControlKind::kList;
}

std::string DialogModel::text(int id) {
  int at = position(id);
  return at < 0 ? std::string() : texts_[at];
}

void DialogModel::set_text(int id, const std::string& text) {
  int at = position(id);
  if (at < 0) return;
  texts_[at] = text;
  if (layout_.controls[at].kind == ControlKind::kEdit) notify(id, Notify::kChanged);
}

int DialogModel::selection(int list_id) {
  return is_list(list_id) ? selection_ : -1;
}

void DialogModel::select(int list_id, int index) {
  if (!is_list(list_id)) return;
  // As the real list box: an index outside the items clears the selection.
  bool inside = index >= 0 && index < static_cast<int>(layout_.items.size());
  selection_ = inside ? index : -1;
}

std::string DialogModel::item(int list_id, int index) {
  if (!is_list(list_id) || index < 0 || index >= static_cast<int>(layout_.items.size())) return {};
  return layout_.items[index];
}

void DialogModel::focus(int id) {
  if (position(id) >= 0) focus_ = id;
}

void DialogModel::end(DialogEnd how) {
  if (ended_) return;  // the first end stands
  ended_ = true;
  how_ = how;
}

void DialogModel::open() {
  handler_.on_open(*this);
}

void DialogModel::notify(int id, Notify code) {
  if (nesting_ >= kMaxNesting) {
    throw std::runtime_error("the dialog's notifications nest without end");
  }
  struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(++d) {}
    ~Nested() { --depth; }
  } nested(nesting_);
  handler_.on_command(*this, id, code);
}

void DialogModel::apply(const script::DialogEvent& event) {
  using Kind = script::DialogEvent::Kind;
  switch (event.kind) {
    case Kind::kType:
      set_text(event.control, event.text);  // raises the one change notification
      break;
    case Kind::kFocus:
      focus_ = event.control;
      notify(event.control, Notify::kSetFocus);
      break;
    case Kind::kSelect:
      select(event.control, event.index);
      notify(event.control, Notify::kSelChange);
      break;
    case Kind::kDblClick:
      select(event.control, event.index);
      notify(event.control, Notify::kDblClick);
      break;
    case Kind::kPress:
      notify(event.control, Notify::kClicked);
      break;
    case Kind::kEnter:
      notify(kIdEnter, Notify::kClicked);
      break;
    case Kind::kEscape:
      notify(kIdEscape, Notify::kClicked);
      break;
    case Kind::kClose:
      handler_.on_close(*this);
      break;
  }
}

}  // namespace tq
