#pragma once
// Record files for people (aligned tables) and for scripts (JSON with the same
// field names), a whole client directory or one file, all records or those of
// the accounts, cash-flow lines, employees or payees asked for.

#include <string>
#include <vector>

#include "tqdata/record_files.h"

namespace tq::data {

struct Selection {
  std::vector<std::string> accounts, lines, employees, payees;

  bool empty() const {
    return accounts.empty() && lines.empty() && employees.empty() && payees.empty();
  }
  // Whether the selection names anything a file of this kind holds.
  bool applies_to(const DecodedFile& file) const;
  bool selects(const DecodedFile& file, const DecodedRecord& record) const;
};

struct DumpOptions {
  Selection select;
  bool json = false;
};

struct Dump {
  std::string output;
  bool damaged = false;  // some file or record shown is damaged
};

// Dumps a client directory (every file in it, subdirectories listed) or one file.
Dump dump(const std::string& path, const DumpOptions& options);
std::string dump_path(const std::string& path);

// One decoded file as the dump shows it.
std::string render_file(const DecodedFile& file);
Json file_json(const DecodedFile& file);

}  // namespace tq::data
