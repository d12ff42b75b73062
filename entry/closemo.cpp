#include "close/close_driver.h"
#include "entry/entries.h"

namespace tq {

CloseOutcome closemo(Platform& platform, const std::string& client_code) {
  return run_close(platform, library_values(), client_code);
}

CloseOutcome closemo(Platform& platform, const char* client_code) {
  // A code the host gives as a null text counts as the empty text: demo mode.
  return closemo(platform, std::string(client_code == nullptr ? "" : client_code));
}

}  // namespace tq
