/*
 * Decodes a client's binary record files into named, printable values. The file name alone decides
 * the kind, the kind decides the record layout, and decode_file cuts the bytes into records that
 * decode_values turns into text field by field. Journals and indexes then get a second pass, which
 * looks in the given directory for a companion file, the control record or the indexed file, and
 * marks records that do not agree with it. Odd data is shown with marks and notes beside it, so
 * that damaged files can still be read.
 */
#include "host/tqdata/record_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "records/fields.h"
#include "records/packed_amount.h"

namespace fs = std::filesystem;

namespace tq::data {

namespace {

// Brings names to one form for comparison: upper case and without trailing dots, so "glcoa."
// equals "GLCOA".
std::string upper_name(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

// Null means that the file has no single record layout. That holds for kOther and also for
// kClient, whose two records differ and which decode_file handles before it asks here.
const RecordLayout* layout_of(FileKind kind) {
  switch (kind) {
    case FileKind::kControl:
      return &control_layout();
    case FileKind::kJournal:
      return &journal_layout();
    case FileKind::kCheckControl:
      return &check_control_layout();
    case FileKind::kIndex:
      return &index_entry_layout();
    case FileKind::kAccounts:
      return &account_layout();
    case FileKind::kCashFlow:
      return &cash_flow_layout();
    case FileKind::kEmployees:
      return &employee_layout();
    case FileKind::kPayees:
      return &payee_layout();
    default:
      return nullptr;
  }
}

std::string show_amount(double value) {
  return fmt::format("{:.2f}", value);
}

// Cents when that is exact, else every digit, so that 0.004 is not shown as 0.00.
std::string show_double(double value) {
  // The text is parsed back and compared with the value: 12.5 comes back equal from "12.50" and is
  // shown so, while 0.125 does not survive two decimals and is printed as 0.125.
  const std::string cents = fmt::format("{:.2f}", value);
  return std::stod(cents) == value ? cents : fmt::format("{}", value);
}

// Decodes one record by its layout, expanding packed runs into one value each.
std::vector<Value> decode_values(const RecordLayout& layout, std::span<const std::uint8_t> rec) {
  // The values follow the order of the layout's fields, and mark_index relies on that order. The
  // record must be as long as the layout says, which the callers ensure by padding.
  std::vector<Value> values;
  for (const FieldSpec& field : layout.fields) {
    const std::string name(field.name);
    switch (field.kind) {
      case FieldKind::kText:
        values.push_back({name, show_text(get_text(rec, field.offset, field.width)), false, ""});
        break;
      case FieldKind::kBytes: {
        // Carried bytes: blank when all blanks, else hex (long runs shortened).
        const auto bytes = rec.subspan(field.offset, field.width);
        std::string hex;
        if (!std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == ' '; })) {
          // Shows at most 12 bytes: a field of 20 gives the first 12 in hex and then " ... (20
          // bytes)".
          for (std::size_t i = 0; i < bytes.size() && i < 12; ++i) {
            hex += fmt::format("{}{:02X}", i ? " " : "", bytes[i]);
          }
          if (bytes.size() > 12) hex += fmt::format(" ... ({} bytes)", bytes.size());
        }
        values.push_back({name, hex, false, ""});
        break;
      }
      case FieldKind::kByte:
        values.push_back({name, std::to_string(rec[field.offset]), true, ""});
        break;
      case FieldKind::kInt16:
        values.push_back({name, std::to_string(get_i16(rec, field.offset)), true, ""});
        break;
      case FieldKind::kInt32:
        values.push_back({name, std::to_string(get_i32(rec, field.offset)), true, ""});
        break;
      case FieldKind::kDouble:
        values.push_back({name, show_double(get_f64(rec, field.offset)), true, ""});
        break;
      case FieldKind::kSingle:
        values.push_back({name, fmt::format("{}", get_f32(rec, field.offset)), true, ""});
        break;
      case FieldKind::kPacked:
        // Amounts count from 1, as decode_amount expects. Each takes 5 bytes, the last of them the
        // hundredths, so amount 2 has its hundredths at byte 5 * 1 + 4 = 9 of the run.
        for (std::size_t i = 1; i <= field.count; ++i) {
          const auto run = rec.subspan(field.offset, field.width);
          std::string shown = show_amount(decode_amount(run, i));
          if (run[5 * (i - 1) + 4] > 99) shown += "!";  // hundredths byte above 99
          // Runs of up to three amounts become separate values, labelled with the field name and,
          // if there are several, a number. Longer runs use the bare number as label and pass the
          // field name along as the last member, so that they can be told apart as a group.
          if (field.count <= 3) {
            const std::string label = field.count == 1 ? name : fmt::format("{} {}", name, i);
            values.push_back({label, shown, true, ""});
          } else {
            values.push_back({std::to_string(i), shown, true, name});
          }
        }
        break;
    }
  }
  return values;
}

// The record file an index points into, by the index's name.
std::string target_of_index(const std::string& index_name) {
  // An empty result means that no target is known for the index, as with tqgpa.idx; its entries
  // can then be checked only for zero and negative numbers.
  const std::string name = upper_name(index_name);
  if (name == "COA.NDX") return "GLCOA";
  if (name == "CIP.NDX") return "TQCIP";
  if (name == "EMPLOYEE.IDX") return "EMPLOYEE.FIL";
  if (name == "NEWEMP.IDX") return "NEWEMP.FIL";
  if (name == "OLDEMP.IDX") return "OLDEMP.FIL";
  if (name == "PAYEE.IDX") return "PAYEE.FIL";
  return "";
}

// A file of the directory by name, matched without regard to case.
std::string find_in(const std::string& directory, const std::string& name) {
  if (directory.empty() || name.empty()) return "";
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty loop, and so the same
  // empty result as a name that is not there.
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    if (upper_name(entry.path().filename().string()) == upper_name(name)) {
      return entry.path().string();
    }
  }
  return "";
}

// Cuts the bytes into records of the layout's length, numbered from 1. A last piece that is too
// short is padded with zeros so that every field can be read, and marked: 250 bytes at a length of
// 100 give three records, the third marked "short record: 50 of 100 bytes".
void decode_records(DecodedFile& file, const std::vector<std::uint8_t>& bytes,
                    const RecordLayout& layout) {
  const std::size_t length = layout.length;
  for (std::size_t start = 0, n = 1; start < bytes.size(); start += length, ++n) {
    std::vector<std::uint8_t> rec(length, 0);
    const std::size_t got = std::min(length, bytes.size() - start);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), got, rec.begin());
    DecodedRecord decoded{static_cast<int>(n), decode_values(layout, rec), ""};
    if (got < length) decoded.mark = fmt::format("short record: {} of {} bytes", got, length);
    file.records.push_back(std::move(decoded));
  }
}

// Compares the journal with the count in its control record. The control file is named after the
// journal itself, so GLTRAN03 is checked against GLTRAN03.CTL; when none is found, the records
// stay unmarked.
void mark_journal(DecodedFile& file, const std::string& path, const std::string& directory) {
  const std::string name = upper_name(fs::path(path).filename().string());
  const std::string control = find_in(directory, name + ".CTL");
  if (control.empty()) return;
  const auto bytes = read_bytes(control);
  // A control file that is too short is padded with zeros, and one that is longer is read only up
  // to the record's length.
  std::vector<std::uint8_t> rec(control::kLength, 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), rec.size()), rec.begin());
  const int count = get_i16(rec, control::kEntryCount);
  file.note = fmt::format("the control record counts {} valid entries", count);
  // Records past the count are still in the file but no longer valid: with a count of 5 and 7
  // records, numbers 6 and 7 are marked stale. The separator keeps an earlier mark, such as that
  // of a short record.
  for (auto& record : file.records) {
    if (record.number > count)
      record.mark += (record.mark.empty() ? "" : "; ") + std::string("stale");
  }
  // The opposite case has no record to mark, so it goes into the note.
  if (count > static_cast<int>(file.records.size())) {
    file.note += fmt::format("; the file holds only {}", file.records.size());
  }
}

// Checks each entry's record number against the size of the file it points into. Nothing of the
// target is read but its size.
void mark_index(DecodedFile& file, const std::string& path, const std::string& directory) {
  const std::string target =
      find_in(directory, target_of_index(fs::path(path).filename().string()));
  const FileKind target_kind = kind_of(fs::path(target).filename().string());
  const RecordLayout* target_layout = layout_of(target_kind);
  // -1 stands for an unknown size and turns the upper limit off, which happens when the target is
  // missing or its size cannot be read.
  long long target_records = -1;
  if (!target.empty() && target_layout != nullptr) {
    std::error_code ec;
    const auto size = fs::file_size(target, ec);
    if (!ec) {
      // Rounds up, so that a short last record counts as it does in decode_records: at a length of
      // 100, 250 bytes give (250 + 99) / 100 = 3, and an entry with number 3 is still in range.
      target_records =
          static_cast<long long>((size + target_layout->length - 1) / target_layout->length);
    }
  }
  for (auto& record : file.records) {
    // Takes the second value of the decoded entry as its record number, so the index layout must
    // keep that field second and numeric.
    const long long number = std::stoll(record.values[1].text);
    std::string mark;
    if (number == 0) {
      mark = "no record (entry not in use)";
    } else if (number < 0) {
      mark = "negative record number";
    } else if (target_records >= 0 && number > target_records) {
      mark = fmt::format("points past the end of {} ({} records)",
                         fs::path(target).filename().string(), target_records);
    }
    if (!mark.empty()) record.mark += (record.mark.empty() ? "" : "; ") + mark;
  }
}

}  // namespace

// regex_match has to fit the whole name, so the optional suffix is exactly 01 to 13: GLTRAN03 is a
// journal, while GLTRAN3 and GLTRAN14 are other files. Case and trailing dots do not matter.
FileKind kind_of(const std::string& file_name) {
  const std::string name = upper_name(file_name);
  // The static expressions are built on the first call only, which matters because building a
  // std::regex is costly.
  static const std::regex journal("GLTRAN(0[1-9]|1[0-3])?");
  static const std::regex control("GLTRAN(0[1-9]|1[0-3])?\\.CTL");
  static const std::regex accounts("GLCOA(0[1-9]|1[0-3])?");
  static const std::regex index(".*\\.(NDX|IDX)");
  if (name == "CLIENT") return FileKind::kClient;
  if (std::regex_match(name, control)) return FileKind::kControl;
  if (std::regex_match(name, journal)) return FileKind::kJournal;
  if (name == "CHECK.CTL") return FileKind::kCheckControl;
  if (std::regex_match(name, index)) return FileKind::kIndex;
  if (std::regex_match(name, accounts)) return FileKind::kAccounts;
  if (name == "TQCIP") return FileKind::kCashFlow;
  if (name == "EMPLOYEE.FIL" || name == "NEWEMP.FIL" || name == "OLDEMP.FIL") {
    return FileKind::kEmployees;
  }
  if (name == "PAYEE.FIL") return FileKind::kPayees;
  return FileKind::kOther;
}

const char* kind_title(FileKind kind) {
  switch (kind) {
    case FileKind::kClient:
      return "client settings";
    case FileKind::kControl:
      return "journal control";
    case FileKind::kJournal:
      return "journal";
    case FileKind::kCheckControl:
      return "check control";
    case FileKind::kIndex:
      return "index";
    case FileKind::kAccounts:
      return "chart of accounts";
    case FileKind::kCashFlow:
      return "cash flow";
    case FileKind::kEmployees:
      return "employees";
    case FileKind::kPayees:
      return "payees";
    case FileKind::kOther:
      return "other file";
  }
  // Reached only for a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new kind lacks a title.
  return "other file";
}

// Makes field bytes printable on one line. Bytes outside 0x20 to 0x7E become escapes such as \x0D,
// and trailing blanks, the usual filling of a text field, are cut afterwards. A field of zeros
// only is named as such, since it was never filled with text; an empty one stays empty.
std::string show_text(const std::string& bytes) {
  if (!bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; })) {
    return "(zeros)";
  }
  std::string shown;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      shown += fmt::format("\\x{:02X}", c);
    }
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The directory serves only to find companion files; an empty one leaves out the checks that need
// them, while the records are still decoded.
DecodedFile decode_file(const std::string& path, const std::string& directory) {
  DecodedFile file;
  file.name = fs::path(path).filename().string();
  file.kind = kind_of(file.name);
  const auto bytes = read_bytes(path);
  file.size = bytes.size();
  if (file.kind == FileKind::kClient) {
    // Two records of different layouts.
    std::vector<std::uint8_t> rec(client1::kLength * 2, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), rec.size()), rec.begin());
    const std::span<const std::uint8_t> all(rec);
    // The second record is taken to start at byte 151, which agrees with the buffer above only
    // while client1::kLength is 151.
    file.records.push_back({1, decode_values(client_record1_layout(), all.subspan(0, 151)), ""});
    file.records.push_back({2, decode_values(client_record2_layout(), all.subspan(151, 151)), ""});
    if (bytes.size() < rec.size()) {
      file.note = fmt::format("short file: {} of {} bytes (missing bytes read as zero)",
                              bytes.size(), rec.size());
    }
    return file;
  }
  const RecordLayout* layout = layout_of(file.kind);
  if (layout == nullptr) {
    file.note = fmt::format("{} bytes", bytes.size());
    return file;
  }
  decode_records(file, bytes, *layout);
  // The marking passes add to records already decoded, so they have to come after decode_records.
  if (file.kind == FileKind::kJournal) mark_journal(file, path, directory);
  if (file.kind == FileKind::kIndex) mark_index(file, path, directory);
  return file;
}

}  // namespace tq::data
