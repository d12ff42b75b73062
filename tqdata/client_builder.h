#pragma once
// Writes the binary record files of a client described in text.

#include <string>

#include "tqdata/client_source.h"

namespace tq::data {

// Creates (or refills) directory/<code> with the client's files. Returns that path.
std::string build_client(const ClientSource& client, const std::string& directory);

}  // namespace tq::data
