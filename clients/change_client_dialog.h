#pragma once
// The behaviour of the "Change Client" dialog: the text-box search, the list
// handling with its nested text-box notification, the confirmation and its
// messages, CANCEL, Help and the close request. Escape does nothing.

#include <cstddef>
#include <string>

#include "clients/client_list.h"
#include "platform/dialog.h"
#include "platform/platform.h"

namespace tq {

class ChangeClientDialog : public DialogHandler {
 public:
  // selected_code: the code the dialog starts with (the first entry's code field).
  // list_items: the number of lines in the list box; entries past them were added
  // by typing and have no line. trace_label receives "propcallback" per event.
  ChangeClientDialog(Platform& platform, ClientList& list, std::size_t list_items,
                     std::string& trace_label, std::string selected_code);

  void on_command(DialogView& view, int id, Notify code) override;
  void on_close(DialogView& view) override;
  DialogState state(DialogView& view) override;

  const std::string& selected_code() const { return selected_; }
  bool cancelled() const { return cancelled_; }

 private:
  void on_text_box(DialogView& view);
  void on_list(DialogView& view, Notify code);
  void confirm(DialogView& view);
  void cancel(DialogView& view);
  void help();

  Platform& platform_;
  ClientList& list_;
  std::size_t list_items_;
  std::string& trace_label_;
  std::string selected_;
  bool cancelled_ = false;
};

}  // namespace tq
