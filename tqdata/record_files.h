#pragma once
// Reading a client's record files for people: which layout a file name has, and
// every record decoded into values named as the sample sources name them. Damaged
// files decode with marks (short records, index entries pointing nowhere), never a
// failure; a file or record with such a mark is flagged damaged.

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "records/record_layouts.h"

namespace tq::data {

using Json = nlohmann::ordered_json;

enum class FileKind {
  kClient,
  kControl,
  kJournal,
  kCheckControl,
  kIndex,
  kAccounts,
  kCashFlow,
  kEmployees,
  kPayees,
  kOther
};

// The kind of a file by its name (any case, period backups such as GLTRAN07 included).
FileKind kind_of(const std::string& file_name);
const char* kind_title(FileKind kind);

struct Value {
  std::string label;  // "description", or the entry number within a group
  std::string text;   // as shown
  bool number = false;
  std::string group;  // a long run of amounts shown as a table of its own ("balance history")
  Json data;          // the value for scripts: a number, a text, a list
};

struct DecodedRecord {
  int number = 0;             // from 1
  std::vector<Value> values;  // in layout order, packed runs expanded
  std::string mark;           // "short record: 100 of 213 bytes", "stale", ...
  bool damaged = false;       // the mark tells of damage, not of an ordinary state
  // The record's key for selecting it: the account, line, employee or payee
  // number (the account of a journal line); empty for records without one.
  std::string key;
};

struct DecodedFile {
  std::string name;
  FileKind kind = FileKind::kOther;
  std::uint64_t size = 0;
  std::vector<DecodedRecord> records;
  std::string note;  // about the file as a whole
  bool damaged = false;
  // Column headings of a group that are more than entry numbers: the period-end
  // dates of a balance history.
  std::map<std::string, std::vector<std::string>> headings;
  // A file of text (notes, the default-client file, the client list), as its lines.
  std::vector<std::string> text_lines;
  bool is_text = false;
  // For an index: the kind of the record file it points into.
  FileKind target = FileKind::kOther;
};

std::vector<std::uint8_t> read_bytes(const std::string& path);

// The entry count of the journal control file at path: the journal's records from
// the first up to it are its valid entries.
int journal_entry_count(const std::string& control_path);

// Decodes the file at path; `directory` (may be empty) supplies the companions
// that give meaning: the control record's entry count for the journal, the record
// file an index points into, the client settings that date a balance history.
DecodedFile decode_file(const std::string& path, const std::string& directory);

// True when any record of the file or the file as a whole is damaged.
bool is_damaged(const DecodedFile& file);

// A single value of a record by its name, the amounts of a group, an amount as a
// number (0 for none or a text).
const Value* value_of(const DecodedRecord& record, std::string_view label);
std::vector<const Value*> group_of(const DecodedRecord& record, std::string_view group);
double amount_of(const Value* v);

// Shows a text field's bytes: printable as they are, others as \xNN, trailing
// blanks dropped; an all-zero field as "(zeros)".
std::string show_text(const std::string& bytes);

// Money as people read it: thousands separated by commas, always two decimals
// (-214,300.00); an amount with more decimals than cents shows them all.
std::string show_money(double value);

// The name of the report or update at a position (1 to 25) of the report flags,
// empty for a position without one.
std::string report_name(int position);

// Files with one record of settings each, shown field by field.
bool is_settings_file(FileKind kind);

// The entries of a directory, sorted by name.
std::vector<std::filesystem::path> sorted_entries(const std::string& directory);

// A file of the directory by name, matched without regard to case; empty if none.
std::string find_in(const std::string& directory, const std::string& name);

}  // namespace tq::data
