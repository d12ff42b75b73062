/*
 * Runs the client chooser on four of the library-wide values and returns its text unchanged.
 */
#include "clients/get_client.h"
#include "entry/entries.h"

namespace tq {

std::string getcli(Platform& platform) {
  auto& values = library_values();
  return get_client(platform, {values.data_directory, values.trace_label, values.client_codes,
                               values.client_names});
}

}  // namespace tq
