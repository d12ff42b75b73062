/*
 * Turns the bytes of one client file into labelled values that people and scripts can read. The
 * file name alone decides the kind, the kind decides the record layout, and the records are cut
 * out at the layout's length and decoded field by field. Later steps consult neighbouring files in
 * the directory (control records, indexed files, client settings) and add marks, notes and date
 * headings to the same DecodedFile. Those steps look values up by the labels given during
 * decoding, so decoding must come first and a changed label must be changed in the lookups too.
 * Damage ends up in marks and flags while decoding goes on.
 */
#include "tqdata/record_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/ascii.h"
#include "records/client_record.h"
#include "records/date_text.h"
#include "records/fields.h"
#include "records/numbers.h"
#include "records/packed_amount.h"
#include "records/structure_damage.h"
#include "tqdata/period_ends.h"

namespace fs = std::filesystem;

namespace tq::data {

namespace {

// Names are compared in this form throughout, so "gltran." and "GLTRAN" count as the same file. A
// name made only of dots becomes empty.
std::string upper_name(std::string_view file_name) {
  std::string name = ascii_upper(file_name);
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

// Null means there is no single layout to decode by. That covers kOther and also kClient, whose
// two records have different layouts and are handled directly in decode_file.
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

// The names the sample sources give the fields (samples/README.md); a carried
// field without a meaning of its own is named by its offset.
std::string field_name(FileKind kind, std::string_view layout_name) {
  struct Rename {
    FileKind kind;
    std::string_view from, to;
  };
  // The right-hand names are what value_of, key_of and date_history search for ("entry count",
  // "balance", "number", "line", "history"). If one is changed here alone, the lookup finds
  // nothing and amount_of turns that into 0 without an error.
  static constexpr std::array kRenames = {
      Rename{FileKind::kClient, "client name", "name"},
      Rename{FileKind::kClient, "carried text 35", "address"},
      Rename{FileKind::kClient, "carried text 70", "city"},
      Rename{FileKind::kClient, "first income-statement account", "first income account"},
      Rename{FileKind::kClient, "YTD detail code", "ytd detail"},
      Rename{FileKind::kClient, "capital closing account", "capital account"},
      Rename{FileKind::kClient, "periods per year", "periods"},
      Rename{FileKind::kControl, "journal entry count", "entry count"},
      Rename{FileKind::kControl, "journal balance", "balance"},
      Rename{FileKind::kControl, "report flags", "printed reports"},
      Rename{FileKind::kAccounts, "account number", "number"},
      Rename{FileKind::kCashFlow, "account number", "line"},
      Rename{FileKind::kCashFlow, "balance history", "history"},
      Rename{FileKind::kEmployees, "text 6", "name"},
      Rename{FileKind::kEmployees, "quarter-to-date single", "quarter single"},
      Rename{FileKind::kEmployees, "year-to-date single", "year single"},
      Rename{FileKind::kEmployees, "current payroll", "current"},
      Rename{FileKind::kEmployees, "quarter-to-date payroll", "quarter to date"},
      Rename{FileKind::kEmployees, "year-to-date payroll", "year to date"},
      Rename{FileKind::kPayees, "text 6", "name"},
      Rename{FileKind::kPayees, "current amounts", "current"},
      Rename{FileKind::kPayees, "year-to-date amounts", "year to date"},
  };
  // Both kind and name must match, because the same layout name can mean different things:
  // "account number" becomes "number" in the accounts but "line" in the cash flow.
  for (const Rename& r : kRenames) {
    if (r.kind == kind && r.from == layout_name) return std::string(r.to);
  }
  // Reached only when no rename applied, so "text 6" of an employee is already "name" by now,
  // while an unlisted "text 40" becomes "carried 40".
  if (layout_name.starts_with("text ")) return "carried " + std::string(layout_name.substr(5));
  return std::string(layout_name);
}

// The three current amounts of an account and of a cash-flow line, by meaning.
std::string current_amount_name(FileKind kind, std::size_t i) {
  // Here i counts from 1 and must not exceed 3. decode_values keeps to that by calling this only
  // for runs of exactly three amounts.
  static constexpr std::array kAccount = {"period debits", "period credits", "period adjustments"};
  if (kind == FileKind::kAccounts) return kAccount[i - 1];
  return fmt::format("amount {}", i);
}

// Cents when that is exact, else every digit, so that 0.004 is not shown as 0.00.
std::string show_double(double value) {
  // The text is parsed back and compared with the value: 12.5 gives "12.50", which reads back
  // equal and is shown as money, while 0.004 gives "0.00", which does not. A NaN equals nothing,
  // so it takes the second path too.
  const std::string cents = fmt::format("{:.2f}", value);
  return std::stod(cents) == value ? show_money(value) : fmt::format("{}", value);
}

// Indexes here are one less than the positions shown to people: n[14] is position 15. Entries not
// assigned stay empty, which report_name passes on as "no name".
const std::array<std::string_view, 25>& report_names() {
  static const std::array<std::string_view, 25> names = [] {
    std::array<std::string_view, 25> n{};
    n[0] = "Financial Statements";
    n[1] = "Gross Profit Analysis";
    n[2] = "Cash Flow / C.I.P.";
    n[3] = "Detailed Ledger";
    n[4] = "Journal Transactions";
    n[5] = "Payroll Register";
    n[6] = "QTD Payroll Report";
    n[7] = "Trial Balance";
    n[14] = "Employee file updated";
    n[15] = "Payee file updated";
    n[19] = "W-2s";
    return n;
  }();
  return names;
}

// The report flags as the positions marked printed ("P"), the way the sample
// sources write them; other characters there mean not printed and are named.
Value report_flags(const std::string& label, const std::string& flags) {
  // The positions go to scripts as a list of numbers counted from 1, and to people as text: flags
  // "P P" give [1, 3] and "1 3".
  Json positions = Json::array();
  std::string shown;
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] == 'P') {
      positions.push_back(i + 1);
      shown += (shown.empty() ? "" : " ") + std::to_string(i + 1);
    } else if (flags[i] != ' ') {
      // Kept as an index from 0, since character() reads flags with it; 1 is added only when the
      // position is printed.
      others.push_back(i);
    }
  }
  if (shown.empty()) shown = "(none)";
  auto character = [&](std::size_t i) {
    // Without the unsigned cast a byte above 0x7F could be negative and would not format as two
    // hex digits.
    const auto c = static_cast<unsigned char>(flags[i]);
    return c >= 0x20 && c < 0x7F ? std::string(1, flags[i]) : fmt::format("\\x{:02X}", c);
  };
  // When the sizes are equal there is neither a "P" nor a blank in the field. If all characters
  // are also the same, one phrase replaces a list of every position. A mixed field such as "PN "
  // gives "1 (not printed, other characters at 2: N)".
  if (!others.empty() && others.size() == flags.size() &&
      std::all_of(flags.begin(), flags.end(), [&](char c) { return c == flags.front(); })) {
    shown += " (every position holds " + character(0) + ")";
  } else if (!others.empty()) {
    std::string listed;
    for (std::size_t i : others) {
      listed += fmt::format("{}{}: {}", listed.empty() ? "" : ", ", i + 1, character(i));
    }
    shown += " (not printed, other characters at " + listed + ")";
  }
  return {label, shown, false, "", positions};
}

// Decodes one record by its layout, expanding packed runs into one value each.
// Returns whether an amount's hundredths byte lies above 99.
bool decode_values(FileKind kind, const RecordLayout& layout, std::span<const std::uint8_t> rec,
                   std::vector<Value>& values) {
  bool bad_amount = false;
  for (const FieldSpec& field : layout.fields) {
    const std::string name = field_name(kind, field.name);
    switch (field.kind) {
      case FieldKind::kText: {
        const std::string bytes = get_text(rec, field.offset, field.width);
        // The flags field is recognised by its offset in the control record, so renaming its label
        // does not affect this choice.
        if (kind == FileKind::kControl && field.offset == control::kReportFlags.offset) {
          values.push_back(report_flags(name, bytes));
        } else {
          // The escaped text serves as the script value as well. Raw bytes above 0x7F might not be
          // valid UTF-8, which the JSON library refuses to write out.
          const std::string shown = show_text(bytes);
          values.push_back({name, shown, false, "", shown});
        }
        break;
      }
      case FieldKind::kBytes: {
        // Carried bytes: blank when all blanks, else hex (long runs shortened).
        const auto bytes = rec.subspan(field.offset, field.width);
        std::string hex;
        if (!std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == ' '; })) {
          for (std::size_t i = 0; i < bytes.size() && i < 12; ++i) {
            hex += fmt::format("{}{:02X}", i ? " " : "", bytes[i]);
          }
          // A run of 20 bytes shows its first 12 and then " ... (20 bytes)". Scripts get the same
          // shortened text, not the full bytes.
          if (bytes.size() > 12) hex += fmt::format(" ... ({} bytes)", bytes.size());
        }
        values.push_back({name, hex, false, "", hex});
        break;
      }
      case FieldKind::kByte:
        values.push_back({name, std::to_string(rec[field.offset]), true, "", rec[field.offset]});
        break;
      case FieldKind::kInt16: {
        const auto v = get_i16(rec, field.offset);
        values.push_back({name, std::to_string(v), true, "", v});
        break;
      }
      case FieldKind::kInt32: {
        const auto v = get_i32(rec, field.offset);
        values.push_back({name, std::to_string(v), true, "", v});
        break;
      }
      case FieldKind::kDouble: {
        const double v = get_f64(rec, field.offset);
        values.push_back({name, show_double(v), true, "", v});
        break;
      }
      case FieldKind::kSingle: {
        const float v = get_f32(rec, field.offset);
        // The text has the shortest digits that identify the float, but the JSON value is widened
        // to double: a single holding 0.1 is shown as "0.1" and stored as about 0.100000001.
        values.push_back({name, fmt::format("{}", v), true, "", v});
        break;
      }
      case FieldKind::kPacked: {
        const auto run = rec.subspan(field.offset, field.width);
        // Amounts are numbered from 1 because decode_amount takes that number; the byte index
        // below therefore uses i - 1.
        for (std::size_t i = 1; i <= field.count; ++i) {
          const double amount = decode_amount(run, i);
          std::string shown = show_money(amount);
          // The fifth byte of each packed amount holds its hundredths. 99 is the highest accepted
          // value, so 100 adds the "!" to this amount and makes the whole record count as damaged.
          if (run[kPackedSize * (i - 1) + 4] > 99) {  // hundredths byte above 99
            shown += "!";
            bad_amount = true;
          }
          // The run's length decides how its amounts can be found later. Three amounts get labels
          // of their own and one takes the field's name, all reachable through value_of. Any other
          // count becomes a group with labels "1", "2" and so on, which only group_of returns.
          if (field.count == 3) {
            const std::string label = current_amount_name(kind, i);
            values.push_back({label, shown, true, "", amount});
          } else if (field.count == 1) {
            values.push_back({name, shown, true, "", amount});
          } else {
            values.push_back({std::to_string(i), shown, true, name, amount});
          }
        }
        break;
      }
    }
  }
  return bad_amount;
}

// The record file an index points into, by the index's name.
std::string target_of_index(const std::string& index_name) {
  // Any other name ending in .NDX or .IDX is still decoded as an index, but the empty result here
  // leaves its target unknown, and mark_index then has no record count to check against.
  const std::string name = upper_name(index_name);
  if (name == "COA.NDX") return "GLCOA";
  if (name == "CIP.NDX") return "TQCIP";
  if (name == "EMPLOYEE.IDX") return "EMPLOYEE.FIL";
  if (name == "NEWEMP.IDX") return "NEWEMP.FIL";
  if (name == "OLDEMP.IDX") return "OLDEMP.FIL";
  if (name == "PAYEE.IDX") return "PAYEE.FIL";
  return "";
}

void add_mark(DecodedRecord& record, const std::string& mark, bool damage) {
  // Marks add up in the order found, separated by "; ". Damage is sticky: a later mark with damage
  // = false does not clear a flag that is already set.
  record.mark += (record.mark.empty() ? "" : "; ") + mark;
  record.damaged = record.damaged || damage;
}

// The key is the value's shown text, so it has trailing blanks dropped and other bytes escaped as
// show_text does. The labels are those after renaming by field_name, which is why this must run on
// decoded values.
std::string key_of(FileKind kind, const std::vector<Value>& values) {
  const char* field = nullptr;
  switch (kind) {
    case FileKind::kJournal:
      field = "account";
      break;
    case FileKind::kAccounts:
      field = "number";
      break;
    case FileKind::kCashFlow:
      field = "line";
      break;
    case FileKind::kIndex:
    case FileKind::kEmployees:
    case FileKind::kPayees:
      field = "key";
      break;
    default:
      return "";
  }
  for (const auto& v : values) {
    if (v.label == field) return v.text;
  }
  return "";
}

void decode_records(DecodedFile& file, const std::vector<std::uint8_t>& bytes,
                    const RecordLayout& layout) {
  const std::size_t length = layout.length;
  // The last record may be partial: 250 bytes at a length of 100 give records of 100, 100 and 50
  // bytes. An empty file gives no records at all, so callers must check before using
  // records.front().
  for (std::size_t start = 0, n = 1; start < bytes.size(); start += length, ++n) {
    const std::size_t got = std::min(length, bytes.size() - start);
    // The copy has the full layout length even when fewer bytes were left, so decode_values can
    // read every field offset without running past the end.
    const std::vector<std::uint8_t> rec = record_copy(std::span(bytes).subspan(start, got), length);
    DecodedRecord decoded;
    decoded.number = static_cast<int>(n);
    const bool bad_amount = decode_values(file.kind, layout, rec, decoded.values);
    decoded.key = key_of(file.kind, decoded.values);
    if (got < length)
      add_mark(decoded, fmt::format("short record: {} of {} bytes", got, length), true);
    if (bad_amount) add_mark(decoded, "hundredths above 99 (!)", true);
    file.records.push_back(std::move(decoded));
  }
}

void add_note(DecodedFile& file, const std::string& note, bool damage) {
  file.note += (file.note.empty() ? "" : "; ") + note;
  file.damaged = file.damaged || damage;
}

// "is not a number", "is infinite": an amount the close would sum or roll.
std::string no_number(double amount) {
  // Anything that is not a NaN is called infinite, so callers must test amount_damaged first.
  return std::isnan(amount) ? "is not a number" : "is infinite";
}

// The files the close rolls through a companion that holds their count or their
// order: without it the close would create the companion empty and roll nothing.
std::string companion_of(const std::string& name) {
  // Only the live names match. A period backup such as GLCOA07 gets "" and is not checked for a
  // companion, nor are NEWEMP.FIL and OLDEMP.FIL.
  const std::string upper = upper_name(name);
  if (upper == "GLTRAN") return "GLTRAN.CTL";
  if (upper == "GLCOA") return "COA.NDX";
  if (upper == "TQCIP") return "CIP.NDX";
  if (upper == "EMPLOYEE.FIL") return "EMPLOYEE.IDX";
  if (upper == "PAYEE.FIL") return "PAYEE.IDX";
  return "";
}

// The length of one entry of a companion: the control record, or an index entry.
std::size_t companion_entry_length(const std::string& companion) {
  return companion == "GLTRAN.CTL" ? control::kLength : index_entry::kLength;
}

void mark_missing_companion(DecodedFile& file, const std::vector<std::uint8_t>& bytes,
                            const std::string& directory) {
  const std::string companion = companion_of(file.name);
  if (companion.empty() || directory.empty()) return;
  const RecordLayout* layout = layout_of(file.kind);
  if (layout == nullptr) return;
  const bool journal = file.kind == FileKind::kJournal;
  const bool deletion_marked = file.kind == FileKind::kAccounts || file.kind == FileKind::kCashFlow;
  // The judgement rests on the records in use, with deletion marks considered for accounts and
  // cash flow only. The message below instead gives n, the records the file holds.
  const std::int64_t live = records_in_use(bytes, layout->length, deletion_marked);
  const std::int64_t n = records_held(bytes.size(), layout->length);
  const std::string found = find_in(directory, companion);
  // No value means the companion is absent, while 0 means it exists but is empty; the note words
  // the two differently.
  std::optional<std::uint64_t> size;
  if (!found.empty()) {
    std::error_code ec;
    size = fs::file_size(found, ec);
    // When the size cannot be read nothing is known about the companion, so no mark is made.
    if (ec) return;
  }
  const CompanionDamage damage = judge_companion(size, companion_entry_length(companion), live);
  if (damage == CompanionDamage::kNone) return;
  // The size is read only once kMissing is ruled out, so every other kind of damage must come with
  // a size. A journal of 3 lines without its control file reads "no GLTRAN.CTL: the close would
  // take none of its 3 lines".
  add_note(file,
           fmt::format("{}: the close would {} none of its {} {}",
                       damage == CompanionDamage::kMissing ? "no " + companion
                       : *size == 0                        ? companion + " is empty"
                                    : companion + (journal ? " holds no whole control record"
                                                           : " holds no whole entry"),
                       journal ? "take" : "roll", n,
                       journal ? (n == 1 ? "line" : "lines") : (n == 1 ? "record" : "records")),
           true);
}

void mark_journal(DecodedFile& file, const std::string& path, const std::string& directory) {
  const std::string name = upper_name(fs::path(path).filename().string());
  // The control file shares the journal's full name, so GLTRAN07 is checked against GLTRAN07.CTL
  // and not against the current control file. Without one, or without a directory, the journal
  // stays unmarked.
  const std::string control = find_in(directory, name + ".CTL");
  if (control.empty()) return;
  const int count = journal_entry_count(control);
  // This assigns the note instead of adding to it, so it must run before mark_missing_companion,
  // whose note would otherwise be lost.
  file.note = fmt::format("the control record counts {} valid entries", count);
  for (auto& record : file.records) {
    // With a count of 5 and 8 records, records 6 to 8 are stale. A count below zero makes all of
    // them stale.
    if (record.number > count) {
      // Past the count the close reads nothing, a line cut short included.
      record.damaged = false;
      add_mark(record, "stale", false);
    } else if (const double amount = amount_of(value_of(record, "amount"));
               amount_damaged(amount)) {
      add_mark(record, "amount " + no_number(amount), true);
    }
  }
  const std::int64_t held = records_held(file.size, journal::kLength);
  // A count of 10 over 8 whole records adds "; the file holds only 8". A negative count needs no
  // more words, as the note already shows the number, but it still flags the file.
  switch (judge_journal_count(count, held)) {
    case CountDamage::kNone:
      break;
    case CountDamage::kPastEnd:
      file.note += fmt::format("; the file holds only {}", held);
      file.damaged = true;
      break;
    case CountDamage::kNegative:
      file.damaged = true;
      break;
  }
}

// The control record's entry count against the journal beside it.
void mark_count(DecodedFile& file, const std::string& path, const std::string& directory) {
  if (directory.empty()) return;
  std::string journal_name = fs::path(path).filename().string();
  // Taking off four characters relies on kind_of having matched a control name: GLTRAN07.CTL
  // leaves GLTRAN07. Do not call this for other kinds.
  journal_name.resize(journal_name.size() - 4);  // without ".CTL"
  const std::string journal = find_in(directory, journal_name);
  std::error_code ec;
  // A missing journal counts as zero bytes, so any positive count lies past its end and is marked.
  // A journal that exists but whose size cannot be read ends the check without a mark.
  const std::uint64_t size = journal.empty() ? 0 : fs::file_size(journal, ec);
  if (ec) return;
  const std::int64_t held = records_held(size, journal::kLength);
  // Needs at least one record; decode_file checks that before calling.
  DecodedRecord& record = file.records.front();
  const auto count = static_cast<std::int64_t>(amount_of(value_of(record, "entry count")));
  switch (judge_journal_count(count, held)) {
    case CountDamage::kNone:
      break;
    case CountDamage::kNegative:
      add_mark(record, "entry count below zero", true);
      break;
    case CountDamage::kPastEnd:
      add_mark(record,
               journal.empty() ? fmt::format("counts {} entries; there is no {}", count,
                                             upper_name(journal_name))
                               : fmt::format("counts {} entries; {} holds only {}", count,
                                             upper_name(journal_name), held),
               true);
      break;
  }
}

void mark_index(DecodedFile& file, const std::string& path, const std::string& directory) {
  const std::string target_name = target_of_index(fs::path(path).filename().string());
  const std::string target = find_in(directory, target_name);
  // An index without a known target gives kOther here and so no layout, and target_records keeps
  // its -1, meaning "unknown". That differs from 0, the count for a target file that does not
  // exist.
  file.target = kind_of(target_name);
  const RecordLayout* target_layout = layout_of(file.target);
  // The records of the file the index points into; a missing one holds none.
  std::int64_t target_records = -1;
  std::int64_t target_cut = 0;  // the record cut short at its end
  std::uint64_t cut_bytes = 0;
  if (target_layout != nullptr) {
    std::error_code ec;
    const auto size = target.empty() ? 0 : fs::file_size(target, ec);
    if (!ec) {
      target_records = records_held(size, target_layout->length);
      target_cut = cut_record(size, target_layout->length);
      // With records of 100 bytes, a target of 250 bytes holds 2 whole ones and has 50 bytes left
      // over, the figure quoted when an entry points to the cut record.
      cut_bytes = size % target_layout->length;
    }
  }
  std::vector<std::int16_t> numbers;
  for (const auto& record : file.records) {
    numbers.push_back(static_cast<std::int16_t>(amount_of(value_of(record, "record number"))));
  }
  // The result runs parallel to numbers and file.records, one judgement per entry in the same
  // order. An unknown target is passed as no value, so it is not mistaken for an empty file.
  const std::vector<EntryJudgement> judged = judge_index_entries(
      numbers, target_records >= 0 ? std::optional(target_records) : std::nullopt);
  for (std::size_t i = 0; i < file.records.size(); ++i) {
    DecodedRecord& record = file.records[i];
    switch (judged[i].damage) {
      case EntryDamage::kNone:
        // Zero is the ordinary sign of an unused entry, so it is marked for the reader without
        // flagging damage.
        if (numbers[i] == 0) add_mark(record, "no record (entry not in use)", false);
        break;
      case EntryDamage::kNegative:
        add_mark(record, "negative record number", true);
        break;
      case EntryDamage::kPastEnd:
        // The record cut short also lies past the last whole one, so it has to be singled out
        // before the general message. A nonzero target_cut is set only when target_layout exists,
        // so its length can be read here.
        if (numbers[i] == target_cut) {
          add_mark(record,
                   fmt::format("points to a record cut short ({} of {} bytes)", cut_bytes,
                               target_layout->length),
                   true);
          break;
        }
        add_mark(record,
                 target.empty()
                     ? fmt::format("points past the end of {} (no such file)", target_name)
                     : fmt::format("points past the end of {} ({} records)",
                                   fs::path(target).filename().string(), target_records),
                 true);
        break;
      case EntryDamage::kDuplicate:
        // Only where the close rolls through the index: what other indexes name is
        // not known here.
        if (!target_name.empty()) {
          // The mark goes on the later entry and names the earlier one; the earlier entry gets no
          // mark for it.
          add_mark(record,
                   fmt::format("names the same record as entry {}", judged[i].earlier_entry), true);
        }
        break;
    }
  }
}

// The period of a period backup ("GLCOA07": 7), 0 for another file.
int backup_period(const std::string& name) {
  const std::string upper = upper_name(name);
  // Two final digits are required after at least one other character, so "GLCOA7" and "TQCIP" give
  // 0. The casts are needed because isdigit is undefined for negative char values.
  if (upper.size() < 3 || !std::isdigit(static_cast<unsigned char>(upper.back())) ||
      !std::isdigit(static_cast<unsigned char>(upper[upper.size() - 2]))) {
    return 0;
  }
  return std::stoi(upper.substr(upper.size() - 2));
}

void date_history(DecodedFile& file, const std::string& directory) {
  if (file.kind != FileKind::kAccounts && file.kind != FileKind::kCashFlow) return;
  const std::string client = find_in(directory, "CLIENT");
  if (client.empty()) return;
  // Without a readable calendar the file simply gets no headings, and its history keeps plain
  // entry numbers.
  auto calendar = read_calendar(client);
  if (!calendar) return;
  // A period backup was made by the close of its period, before the roll: its
  // history is dated from the end of that period, the latest one of that number.
  if (const int period = backup_period(file.name); period > 0) {
    const int now = current_period(*calendar);
    if (now == 0 || period > calendar->periods) return;
    // Counts periods backwards around the year: with 12 periods, now 3 and a backup of period 11
    // give (3 - 11 + 12) % 12 = 4. Equal numbers give 0, which becomes 12, the same period one
    // full cycle earlier.
    int back = (now - period + calendar->periods) % calendar->periods;
    if (back == 0) back = calendar->periods;
    const std::string end = period_end(*calendar, back);  // MM/DD/YY
    if (end.empty()) return;
    // Drops the slashes, turning "07/31/24" into "073124". Only the local calendar changes, so the
    // period_end calls below count back from the backup's own period.
    calendar->processing_date = end.substr(0, 2) + end.substr(3, 2) + end.substr(6, 2);
    // Assigning is harmless because companion_of knows no backup name, so mark_missing_companion
    // has left no note on such a file.
    file.note = "a period backup: dated from the end of its period, " + end;
  }
  std::vector<std::string> dates;
  for (int entry = 1; entry <= 14; ++entry) {
    // A history has periods + 1 dated entries out of 14: 12 periods give 13 dates and one
    // "(unused)", while 13 periods fill all 14.
    const std::string end = entry <= calendar->periods + 1 ? period_end(*calendar, entry) : "";
    // One date missing within the used range drops the headings altogether, so no column is shown
    // under a wrong or partial set of dates.
    if (end.empty() && entry <= calendar->periods + 1) return;
    dates.push_back(end.empty() ? "(unused)" : end);
  }
  // The key must equal the group name decode_values gave the run, which field_name changes to
  // "history" for cash flow but leaves alone for accounts.
  file.headings[file.kind == FileKind::kAccounts ? "balance history" : "history"] = dates;
}

bool looks_like_text(const std::vector<std::uint8_t>& bytes) {
  // A single byte outside printable ASCII, CR, LF or tab makes the file count as binary, accented
  // letters included. An empty file is not text either.
  return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
    return (b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n' || b == '\t';
  });
}

}  // namespace

FileKind kind_of(const std::string& file_name) {
  const std::string name = upper_name(file_name);
  // The suffix must be 01 to 13, so GLTRAN00 and GLTRAN14 fall through to kOther. regex_match
  // needs the whole name to match, so GLTRAN07.CTL cannot pass as a journal. The patterns are
  // static so that they are built only once.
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
  return "other file";
}

std::string show_text(const std::string& bytes) {
  // The non-empty test matters because all_of is true for an empty range, which would make a
  // zero-width text read "(zeros)".
  if (!bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; })) {
    return "(zeros)";
  }
  std::string shown;
  // Bytes are escaped before blanks are trimmed, so a final zero byte stays visible and keeps the
  // blanks in front of it: "AB", a blank and a zero byte give "AB \x00".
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

std::string show_money(double value) {
  std::string shown = format_mask(value, "##,###,###,###,###.##");
  // The mask pads on the left to its full width; the padding is removed here so the text can be
  // aligned by whoever prints it.
  shown.erase(0, shown.find_first_not_of(' '));
  return shown;
}

std::string report_name(int position) {
  // The range check must come before the subtraction and cast, as position 0 would otherwise
  // become a huge index.
  if (position < 1 || position > 25) return "";
  return std::string(report_names()[static_cast<std::size_t>(position - 1)]);
}

bool is_settings_file(FileKind kind) {
  return kind == FileKind::kClient || kind == FileKind::kControl || kind == FileKind::kCheckControl;
}

std::vector<fs::path> sorted_entries(const std::string& directory) {
  std::vector<fs::path> entries;
  // Subdirectories are included. Unlike find_in, this passes no error code, so a directory that
  // cannot be opened throws. The sort is needed because the iterator promises no order.
  for (const auto& entry : fs::directory_iterator(directory)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::string find_in(const std::string& directory, const std::string& name) {
  // Callers pass on empty names and directories freely, such as the "" from target_of_index, and
  // rely on getting "" back.
  if (directory.empty() || name.empty()) return "";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    if (upper_name(entry.path().filename().string()) == upper_name(name)) {
      // Returns the path as spelled on disk, not as asked for. Where two names differ only in
      // case, the first one the iterator yields wins, and its order is unspecified.
      return entry.path().string();
    }
  }
  return "";
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
  // Binary mode keeps CR LF pairs and other bytes unchanged, so sizes and offsets agree with the
  // file. A file that cannot be opened gives an empty vector, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int journal_entry_count(const std::string& control_path) {
  return control::decode(record_copy(read_bytes(control_path), control::kLength)).entry_count;
}

const Value* value_of(const DecodedRecord& record, std::string_view label) {
  for (const auto& v : record.values) {
    // Grouped amounts are skipped, so asking for "1" does not pick an entry out of a balance
    // history. The pointer refers into record.values and dies when that vector changes or the
    // record goes away.
    if (v.group.empty() && v.label == label) return &v;
  }
  return nullptr;
}

std::vector<const Value*> group_of(const DecodedRecord& record, std::string_view group) {
  std::vector<const Value*> values;
  for (const auto& v : record.values) {
    if (v.group == group) values.push_back(&v);
  }
  return values;
}

double amount_of(const Value* v) {
  // A missing field, a text and a list all read as 0, so a label that does not exist looks like a
  // zero amount to the damage checks.
  return v != nullptr && v->data.is_number() ? v->data.get<double>() : 0.0;
}

bool is_damaged(const DecodedFile& file) {
  // Only the flag counts, not the mark: a journal whose records are merely stale is not damaged.
  return file.damaged || std::any_of(file.records.begin(), file.records.end(),
                                     [](const DecodedRecord& r) { return r.damaged; });
}

DecodedFile decode_file(const std::string& path, const std::string& directory) {
  DecodedFile file;
  file.name = fs::path(path).filename().string();
  file.kind = kind_of(file.name);
  const auto bytes = read_bytes(path);
  file.size = bytes.size();
  if (file.kind == FileKind::kClient) {
    // Two records of different layouts.
    const std::vector<std::uint8_t> rec = record_copy(bytes, client1::kLength * 2);
    const std::span<const std::uint8_t> all(rec);
    for (int n = 1; n <= 2; ++n) {
      DecodedRecord record;
      record.number = n;
      decode_values(file.kind, n == 1 ? client_record1_layout() : client_record2_layout(),
                    all.subspan((n - 1) * client1::kLength, client1::kLength), record.values);
      file.records.push_back(std::move(record));
    }
    if (bytes.size() < rec.size()) {
      file.note = fmt::format("short file: {} of {} bytes (missing bytes read as zero)",
                              bytes.size(), rec.size());
      file.damaged = true;
    }
    // What the close refuses to run over, by its own rules.
    if (bytes.size() >= client1::kLength) {
      const ClientRecord1 one = client1::decode(all.first(client1::kLength));
      if (!is_calendar_date(one.processing_date)) {
        add_mark(file.records.front(), "processing date is no date", true);
      }
      if (!is_fiscal_year_end(client1::fiscal_year_end_text(one.fiscal_year_end))) {
        add_mark(file.records.front(), "fiscal year-end names no month", true);
      }
    }
    return file;
  }
  const RecordLayout* layout = layout_of(file.kind);
  if (layout == nullptr) {
    // A file with neither a layout nor plain text keeps just its name, kind and size.
    if (looks_like_text(bytes)) {
      file.is_text = true;
      std::string line;
      for (std::uint8_t b : bytes) {
        if (b == '\n') {
          // Handles both line endings: "A\r\nB\n" gives "A" and "B". Blank lines in between are
          // kept, but a final newline adds no empty line.
          if (!line.empty() && line.back() == '\r') line.pop_back();
          file.text_lines.push_back(line);
          line.clear();
        } else {
          line += static_cast<char>(b);
        }
      }
      if (!line.empty()) file.text_lines.push_back(line);
    }
    return file;
  }
  decode_records(file, bytes, *layout);
  if (file.kind == FileKind::kJournal) mark_journal(file, path, directory);
  if (file.kind == FileKind::kIndex) mark_index(file, path, directory);
  // An empty control file has no first record to mark, hence the test before anything that uses
  // records.front().
  if (file.kind == FileKind::kControl && !file.records.empty()) mark_count(file, path, directory);
  if (file.kind == FileKind::kControl && !file.records.empty()) {
    if (const double balance = amount_of(value_of(file.records.front(), "balance"));
        amount_damaged(balance)) {
      add_mark(file.records.front(), "balance " + no_number(balance), true);
    }
  }
  // Comes after the marks above because mark_journal replaces the note while this one appends to
  // it.
  mark_missing_companion(file, bytes, directory);
  date_history(file, directory);
  return file;
}

}  // namespace tq::data
