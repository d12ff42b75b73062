#pragma once
// The list of the office's clients that the change-client dialog offers: read
// from "clientpaths", or found by scanning the subdirectories of the current
// directory when that file is missing or empty.
//
// An entry is a code field and a name field. The two arrays belong to the caller
// and outlive the list: each build fills positions 0 to count - 1 anew, so what
// lies past the count stays as an earlier call left it (a client added by typing
// keeps the name field found at its position). The arrays grow as needed; there
// is no fixed number of entries.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tq {

class ClientList {
 public:
  ClientList(FileSystem& files, std::vector<std::string>& code_fields,
             std::vector<std::string>& name_fields);

  // Builds the list anew. A "clientpaths" that is missing (it is left behind
  // empty) or empty makes a scan; otherwise every line of it is one entry.
  void build();
  // Ascending by code field, a-z taken as A-Z.
  void sort();

  std::size_t count() const { return count_; }
  bool scanned() const { return scanned_; }
  std::size_t longest_code() const { return longest_code_; }
  const std::string& code_field(std::size_t position) const { return codes_[position]; }
  const std::string& name_field(std::size_t position) const { return names_[position]; }

  // One list-box line per entry: the code field padded (or cut) to the longest
  // code length, " * ", the name field.
  std::vector<std::string> display_lines() const;

  // The entry whose code (its code field's text before the first "*") equals the
  // text apart from surrounding blanks, else the first containing it anywhere; a-z
  // taken as A-Z. An empty text matches nothing.
  std::optional<std::size_t> search(const std::string& text) const;

  // A code typed in the dialog that matches no entry: when its client file holds
  // anything, an entry "code * name" is added at the end (not shown in the list
  // box) and appended to "clientpaths" as one line. Returns whether it was added.
  bool add_typed_client(const std::string& code);

  // After a scan: "clientpaths" rewritten with one line per entry, code field,
  // " * ", name field.
  void save_scanned();

 private:
  void read_clientpaths_entries();
  void scan_directory();
  // Sets the entry at position count_ and counts it; a missing name keeps what
  // the position held.
  void append_entry(std::string code_field, std::optional<std::string> name_field);

  FileSystem& files_;
  std::vector<std::string>& codes_;
  std::vector<std::string>& names_;
  std::size_t count_ = 0;
  std::size_t longest_code_ = 0;
  bool scanned_ = false;
};

}  // namespace tq
