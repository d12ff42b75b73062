#pragma once
// Reading a client's record files for people: which layout a file name has, and
// every record decoded into labelled values. Damaged files decode with marks
// (short records, index entries pointing nowhere), never a failure.

#include <cstdint>
#include <string>
#include <vector>

#include "records/record_layouts.h"

namespace tq::data {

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
};

struct DecodedRecord {
  int number = 0;             // from 1
  std::vector<Value> values;  // in layout order, packed runs expanded
  std::string mark;           // "short record: 100 of 213 bytes", "stale", ...
};

struct DecodedFile {
  std::string name;
  FileKind kind = FileKind::kOther;
  std::uint64_t size = 0;
  std::vector<DecodedRecord> records;
  std::string note;  // about the file as a whole
};

std::vector<std::uint8_t> read_bytes(const std::string& path);

// Decodes the file at path; `directory` (may be empty) supplies the companions
// that give meaning: the control record's entry count for the journal, the record
// file an index points into.
DecodedFile decode_file(const std::string& path, const std::string& directory);

// Shows a text field's bytes: printable as they are, others as \xNN, trailing
// blanks dropped; an all-zero field as "(zeros)".
std::string show_text(const std::string& bytes);

}  // namespace tq::data
