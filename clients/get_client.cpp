#include "clients/get_client.h"

#include <string_view>

#include "clients/change_client_dialog.h"
#include "clients/change_client_layout.h"
#include "clients/client_list.h"

namespace tq {

namespace {

constexpr std::string_view kGetClientLabel = "GetCli";

// Client names are relative to the current directory, which is the data
// directory of the dialog; it is empty again on every way out.
class DataDirectoryScope {
 public:
  explicit DataDirectoryScope(std::string& data_directory) : value_(data_directory) {
    value_.clear();
  }
  ~DataDirectoryScope() { value_.clear(); }
  DataDirectoryScope(const DataDirectoryScope&) = delete;
  DataDirectoryScope& operator=(const DataDirectoryScope&) = delete;

 private:
  std::string& value_;
};

}  // namespace

std::string get_client(Platform& platform, const ClientSelectionValues& values) {
  values.trace_label = kGetClientLabel;
  DataDirectoryScope data_directory(values.data_directory);

  ClientList list(platform.files, values.client_codes, values.client_names);
  list.build();
  if (list.count() == 0) {
    platform.ui.message_box("Invalid Client ID", "Change Client", Buttons::kOk, Icon::kNone);
    return {};
  }
  list.sort();
  auto lines = list.display_lines();
  const auto list_items = lines.size();

  ChangeClientDialog dialog(platform, list, list_items, values.trace_label, list.code_field(0));
  platform.ui.run_dialog(change_client_layout(std::move(lines), list.longest_code()), dialog);

  if (dialog.cancelled()) return {};
  if (list.scanned()) list.save_scanned();
  return dialog.selected_code();
}

}  // namespace tq
