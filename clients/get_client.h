#pragma once
// GETCLI in portable form: builds the client list, shows the change-client
// dialog and gives back the chosen code (empty text on CANCEL or when no client
// exists).

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tq {

// The library-wide values the client selection shares with the rest of the library.
struct ClientSelectionValues {
  std::string& data_directory;  // set while the dialog runs, emptied before return
  std::string& trace_label;
  std::vector<std::string>& client_codes;  // the list's arrays, kept between calls
  std::vector<std::string>& client_names;
};

std::string get_client(Platform& platform, const ClientSelectionValues& values);

}  // namespace tq
