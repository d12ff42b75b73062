/*
 * Turns the dialog's events into one selected client code. Typing and list clicks both lead to
 * on_text_box, which looks the code up in the client list and settles selected_; OK then checks
 * that the code names a directory before the dialog ends. The caller reads the result through
 * selected_code and cancelled.
 */
#include "clients/change_client_dialog.h"

#include "clients/change_client_layout.h"
#include "clients/client_codes.h"
#include "platform/failure.h"
#include "records/fields.h"

namespace tq {

namespace {

constexpr const char* kDialogEventLabel = "propcallback";

constexpr const char* kHelpText =
    "Enter the Client ID In the top box or click the client id\r\n"
    "in the list box and click OK or Press Enter. You can\r\n"
    "Also use the up/down arrow keys and page up/down \r\n"
    "to display and choose the client you want. Then either\r\n"
    "press the enter key or click OK.\r\n"
    "You can also double click a client id in the listbox\r\n"
    "to select it.\r\n"
    "Client Names are shown to the right of the asterisk";

// A name that cannot be examined counts as no directory.
bool names_directory(FileSystem& files, const std::string& name) {
  try {
    auto attributes = files.attributes(name);
    return attributes && attributes->directory;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace

// Keeps references to the platform, the list and the label, so these must outlive the dialog.
// list_items stays fixed while typed clients make the list grow.
ChangeClientDialog::ChangeClientDialog(Platform& platform, ClientList& list, std::size_t list_items,
                                       std::string& trace_label, std::string selected_code)
    : platform_(platform),
      list_(list),
      list_items_(list_items),
      trace_label_(trace_label),
      selected_(std::move(selected_code)) {}

void ChangeClientDialog::on_command(DialogView& view, int id, Notify code) {
  using namespace change_client;
  // The label is set case by case so that an ignored command leaves the previous one in place.
  switch (id) {
    case kTextBox:
      trace_label_ = kDialogEventLabel;
      on_text_box(view);
      break;
    case kList:
      trace_label_ = kDialogEventLabel;
      on_list(view, code);
      break;
    case kOk:
    case kIdEnter:
      trace_label_ = kDialogEventLabel;
      confirm(view);
      break;
    case kCancel:
      trace_label_ = kDialogEventLabel;
      cancel(view);
      break;
    case kHelp:
      trace_label_ = kDialogEventLabel;
      help();
      break;
    default:  // Escape and everything else: nothing happens
      break;
  }
}

void ChangeClientDialog::on_close(DialogView& view) {
  trace_label_ = kDialogEventLabel;
  view.end(DialogEnd::kClosed);
}

DialogState ChangeClientDialog::state(DialogView& view) {
  using namespace change_client;
  return {{"text", view.text(kTextBox)},
          {"selection", static_cast<long long>(view.selection(kList))},
          {"selected", selected_}};
}

void ChangeClientDialog::on_text_box(DialogView& view) {
  using namespace change_client;
  selected_ = code_from_text(view.text(kTextBox));
  if (auto found = list_.search(selected_)) {
    // Takes the code as the list holds it, while the text box keeps what was typed.
    selected_ = trim(text_before_asterisk(list_.code_field(*found)));
    // A client added by typing has no line in the list box: nothing is shown selected.
    view.select(kList, *found < list_items_ ? static_cast<int>(*found) : -1);
  } else {
    // An unknown code is accepted for now and stays selected; whether it names a directory is
    // checked in confirm.
    list_.add_typed_client(selected_);
  }
}

void ChangeClientDialog::on_list(DialogView& view, Notify code) {
  using namespace change_client;
  const int selection = view.selection(kList);
  // A line such as "MAPLE * Bakery" yields "MAPLE"; no selection yields an empty code, which also
  // empties the text box.
  selected_ = selection < 0 ? std::string() : code_from_text(view.item(kList, selection));
  // Raises the text box's change notification, handled before this goes on.
  view.set_text(kTextBox, selected_);
  // Tests selected_ as the nested on_text_box left it, so this must stay after set_text.
  if (code == Notify::kDblClick && !selected_.empty()) view.end(DialogEnd::kAccepted);
}

void ChangeClientDialog::confirm(DialogView& view) {
  if (selected_.empty()) {
    platform_.ui.message_box("You must select a client", "Select Client", Buttons::kOk,
                             Icon::kInformation);
    return;
  }
  if (!names_directory(platform_.files, selected_)) {
    platform_.ui.message_box("Invalid Client ID - Use Create Client for new Client ID's",
                             "Select Client", Buttons::kOk, Icon::kInformation);
    // The text box keeps the rejected text, so pressing OK again without a new entry brings the
    // "You must select a client" message.
    selected_.clear();
    platform_.ui.message_box("Invalid Client ID", "Invalid Client ID", Buttons::kOk, Icon::kStop);
    return;
  }
  // Writing the text raises the change notification again, so on_text_box looks the code up once
  // more before the dialog ends.
  view.set_text(change_client::kTextBox, selected_);
  view.end(DialogEnd::kAccepted);
}

// Leaves an empty code and sets the flag. on_close does neither, so a caller can tell the two
// endings apart.
void ChangeClientDialog::cancel(DialogView& view) {
  selected_.clear();
  view.end(DialogEnd::kCancelled);
  cancelled_ = true;
}

void ChangeClientDialog::help() {
  platform_.ui.message_box(kHelpText, "Change CLIENT Help", Buttons::kOk, Icon::kNone);
}

}  // namespace tq
