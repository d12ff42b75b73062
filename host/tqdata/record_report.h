#pragma once
// Record files as aligned text tables, and the changes between two client
// directories field by field.

#include <string>

namespace tq::data {

// Dumps a client directory (every file in it, subdirectories listed) or one file.
std::string dump_path(const std::string& path);

// What changed from directory `before` to directory `after`: files added or
// removed, and for record files each changed field with its old and new value.
std::string compare_directories(const std::string& before, const std::string& after);

}  // namespace tq::data
