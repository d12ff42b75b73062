/*
 * Turns decoded record files into text tables or JSON, for a single file or a whole directory.
 * dump decodes the files first, filters their records through Selection, then hands pointers to
 * the chosen records to render_selected and selected_json. Both forms are built for each file and
 * the options decide which becomes the output. The pointers refer into the DecodedFile objects, so
 * those must stay alive and unmoved while rendering. The table code takes its columns from the
 * first chosen record and indexes the others by position, so the records of one file must share a
 * layout.
 */
#include "tqdata/record_dump.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "records/fields.h"
#include "tqdata/text_table.h"

namespace fs = std::filesystem;

namespace tq::data {

namespace {

// printed.data is searched as a list of positions: with [3, 7], rows 3 and 7 read "printed" and
// the other named rows stay blank.
std::string render_report_flags(const Value& printed) {
  Rows rows;
  for (int position = 1; position <= 25; ++position) {
    const bool done =
        std::find(printed.data.begin(), printed.data.end(), Json(position)) != printed.data.end();
    const std::string name = report_name(position);
    // A position without a name is dropped unless it is flagged, so a flag on an unknown position
    // still shows, as "(no report)".
    if (name.empty() && !done) continue;
    rows.push_back(
        {std::to_string(position), name.empty() ? "(no report)" : name, done ? "printed" : ""});
  }
  return "\nreport flags:\n" + render_table({{"pos", true}, {"report or update"}, {"done"}}, rows);
}

// One field/value table per record, for files whose records read better downwards than across.
std::string render_vertical(const DecodedFile& file) {
  std::string out;
  for (const auto& record : file.records) {
    Rows rows;
    const Value* flags = nullptr;
    for (const auto& v : record.values) {
      rows.push_back({v.label, v.text});
      // Only remembered here, because the flags table has to follow the finished field table. The
      // pointer refers into file.records, which does not change during the loop.
      if (file.kind == FileKind::kControl && v.label == "printed reports") flags = &v;
    }
    out += fmt::format("record {}{}\n", record.number,
                       record.mark.empty() ? "" : "  [" + record.mark + "]");
    out += render_table({{"field"}, {"value"}}, rows);
    if (flags != nullptr) out += render_report_flags(*flags);
  }
  return out;
}

// A zero whose text contains '!' does not count as zero, so its column is not folded away with the
// empty ones.
bool is_zero_amount(const Value& v) {
  return v.data.is_number() && v.data.get<double>() == 0.0 && v.text.find('!') == std::string::npos;
}

// One table per group of amounts; the columns at the end that are zero in every
// record are named in one line instead of being shown.
std::string render_group(const DecodedFile& file, const std::vector<const DecodedRecord*>& records,
                         const std::string& group) {
  // Needs at least one record; render_records returns early on an empty list before it gets here.
  const auto& first = records.front()->values;
  // Indexes into values of the group's members, in record order. Column c of the table is
  // values[places[c]] in each record.
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i].group == group) places.push_back(i);
  }
  const auto dated = file.headings.find(group);
  // A heading supplied by the file for this group wins over the value's own label. It is indexed
  // by column within the group, so the list must cover all of the group's places.
  auto heading = [&](std::size_t column) {
    return dated == file.headings.end() ? first[places[column]].label : dated->second[column];
  };
  std::size_t shown = places.size();
  // Only the trailing run of zero columns is cut; a zero column before a non-zero one stays, which
  // keeps the positions readable. With 12 amounts whose last non-zero one is the fifth, shown ends
  // at 5. Testing shown > 0 first keeps places[shown - 1] in range.
  while (shown > 0 && std::all_of(records.begin(), records.end(), [&](const DecodedRecord* r) {
           return is_zero_amount(r->values[places[shown - 1]]);
         })) {
    --shown;
  }
  std::string out = "\n" + group + ":\n";
  if (shown == 0) return out + "zero in every record\n";
  std::vector<Column> columns{{"rec", true}, {first.front().label}};
  for (std::size_t c = 0; c < shown; ++c) columns.push_back({heading(c), true});
  Rows rows;
  for (const DecodedRecord* record : records) {
    std::vector<std::string> row{std::to_string(record->number), record->values.front().text};
    for (std::size_t c = 0; c < shown; ++c) row.push_back(record->values[places[c]].text);
    rows.push_back(std::move(row));
  }
  out += render_table(columns, rows);
  if (shown < places.size()) {
    const std::string from = first[places[shown]].label, to = first[places.back()].label;
    // places[shown] is the first hidden column. With 12 places, shown at 11 gives "entry" and one
    // label, while shown at 5 gives "entries" from the sixth label to the twelfth.
    std::string which =
        shown + 1 == places.size() ? "entry " + from : "entries " + from + " to " + to;
    if (dated != file.headings.end()) {
      which += shown + 1 == places.size()
                   ? fmt::format(" ({})", heading(shown))
                   : fmt::format(" ({} back to {})", heading(shown), heading(places.size() - 1));
    }
    out += which + ": zero in every record\n";
  }
  return out;
}

std::string render_records(const DecodedFile& file,
                           const std::vector<const DecodedRecord*>& records) {
  // Tells a file without records from a selection that matched none, and protects the front() call
  // below.
  if (records.empty()) return file.records.empty() ? "(no records)\n" : "(no record selected)\n";
  // Main table: the values outside groups, without the columns that are blank in
  // every record; one more table per group of amounts.
  const auto& first = records.front()->values;
  // Grouped values keep false here, which is what leaves them out of the main table's rows further
  // down.
  std::vector<bool> shown(first.size(), false);
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (!first[i].group.empty()) {
      // Groups are listed once each, in order of first appearance, and their tables follow in that
      // order.
      if (std::find(groups.begin(), groups.end(), first[i].group) == groups.end()) {
        groups.push_back(first[i].group);
      }
      continue;
    }
    for (const DecodedRecord* record : records) {
      // One non-blank text in any chosen record keeps the column. The first value is kept even
      // when blank, so rows can be told apart.
      if (i == 0 || !record->values[i].text.empty()) shown[i] = true;
    }
  }
  std::vector<Column> main_columns{{"rec", true}};
  std::vector<std::string> blank;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (shown[i]) {
      main_columns.push_back({first[i].label, first[i].number});
    } else if (first[i].group.empty()) {
      blank.push_back(first[i].label);
    }
  }
  main_columns.push_back({"mark"});
  Rows rows;
  for (const DecodedRecord* record : records) {
    std::vector<std::string> row{std::to_string(record->number)};
    for (std::size_t i = 0; i < record->values.size(); ++i) {
      if (shown[i]) row.push_back(record->values[i].text);
    }
    row.push_back(record->mark.empty() ? "" : "[" + record->mark + "]");
    rows.push_back(std::move(row));
  }
  std::string out = render_table(main_columns, rows);
  if (!blank.empty()) {
    std::string names;
    for (const auto& b : blank) names += (names.empty() ? "" : ", ") + b;
    out += "blank in every record: " + names + "\n";
  }
  for (const auto& group : groups) out += render_group(file, records, group);
  return out;
}

// The pointers refer to the file's own records, so the result must not outlive file.
std::vector<const DecodedRecord*> all_records(const DecodedFile& file) {
  std::vector<const DecodedRecord*> records;
  for (const auto& r : file.records) records.push_back(&r);
  return records;
}

std::string render_selected(const DecodedFile& file,
                            const std::vector<const DecodedRecord*>& records) {
  // The record count is that of the whole file, even when only some records are selected.
  std::string out = fmt::format("== {} ({}, {} bytes", file.name,
                                file.is_text ? "text file" : kind_title(file.kind), file.size);
  if (file.kind != FileKind::kOther) out += fmt::format(", {} records", file.records.size());
  if (file.is_text) {
    out += fmt::format(", {} {}", file.text_lines.size(),
                       file.text_lines.size() == 1 ? "line" : "lines");
  }
  out += ")\n";
  if (!file.note.empty()) out += file.note + "\n";
  if (file.kind == FileKind::kOther) {
    for (const auto& line : file.text_lines) out += show_text(line) + "\n";
    return out;
  }
  // render_vertical walks file.records itself, so the records argument has no effect on a settings
  // file.
  return out +
         (is_settings_file(file.kind) ? render_vertical(file) : render_records(file, records));
}

Json record_json(const DecodedRecord& record) {
  Json out;
  out["record"] = record.number;
  for (const auto& v : record.values) {
    if (v.group.empty()) {
      out[v.label] = v.data;
    } else {
      // The first push_back turns the missing entry into an array, so a group becomes one list of
      // amounts in record order under the group's name.
      out[v.group].push_back(v.data);
    }
  }
  if (!record.mark.empty()) out["mark"] = record.mark;
  out["damaged"] = record.damaged;
  return out;
}

Json selected_json(const DecodedFile& file, const std::vector<const DecodedRecord*>& records) {
  Json out;
  out["file"] = file.name;
  out["kind"] = file.is_text ? "text file" : kind_title(file.kind);
  out["bytes"] = file.size;
  if (!file.note.empty()) out["note"] = file.note;
  // Judged for the file as a whole, not just the records passed in.
  out["damaged"] = is_damaged(file);
  if (!file.headings.empty()) out["headings"] = file.headings;
  if (file.is_text) out["lines"] = file.text_lines;
  if (file.kind != FileKind::kOther) {
    // Set to an empty array first, so that a file with no chosen records gives [] rather than
    // null.
    out["records"] = Json::array();
    for (const DecodedRecord* r : records) out["records"].push_back(record_json(*r));
  }
  return out;
}

bool contains(const std::vector<std::string>& keys, const std::string& key) {
  // Only the record's key is trimmed, so the selection's keys must come without padding to match.
  return std::find(keys.begin(), keys.end(), trim(key)) != keys.end();
}

}  // namespace

bool Selection::applies_to(const DecodedFile& file) const {
  // An index file is judged by the kind of file it points into.
  const FileKind kind = file.kind == FileKind::kIndex ? file.target : file.kind;
  switch (kind) {
    case FileKind::kAccounts:
      return !accounts.empty();
    case FileKind::kJournal:
      // Testing file.kind again rejects an index over the journal, although an index over the
      // accounts is accepted above.
      return file.kind == FileKind::kJournal && !accounts.empty();
    case FileKind::kCashFlow:
      return !lines.empty();
    case FileKind::kEmployees:
      return !employees.empty();
    case FileKind::kPayees:
      return !payees.empty();
    default:
      return false;
  }
}

bool Selection::selects(const DecodedFile& file, const DecodedRecord& record) const {
  if (empty()) return true;
  // Needed before the switch, which by itself would compare the keys of a journal index with the
  // accounts.
  if (!applies_to(file)) return false;
  const FileKind kind = file.kind == FileKind::kIndex ? file.target : file.kind;
  switch (kind) {
    case FileKind::kAccounts:
    case FileKind::kJournal:
      return contains(accounts, record.key);
    case FileKind::kCashFlow:
      return contains(lines, record.key);
    case FileKind::kEmployees:
      return contains(employees, record.key);
    case FileKind::kPayees:
      return contains(payees, record.key);
    default:
      return false;
  }
}

std::string render_file(const DecodedFile& file) {
  return render_selected(file, all_records(file));
}

Json file_json(const DecodedFile& file) {
  return selected_json(file, all_records(file));
}

Dump dump(const std::string& path, const DumpOptions& options) {
  std::vector<DecodedFile> files;
  std::vector<std::string> directories;
  if (fs::is_directory(path)) {
    for (const auto& entry : sorted_entries(path)) {
      if (fs::is_directory(entry)) {
        directories.push_back(entry.filename().string());
      } else {
        files.push_back(decode_file(entry.string(), path));
      }
    }
  } else {
    const std::string dir = fs::path(path).parent_path().string();
    // A bare file name has an empty parent path, so the current directory stands in for it.
    files.push_back(decode_file(path, dir.empty() ? "." : dir));
  }
  const Selection& select = options.select;
  Dump result;
  Json listing = Json::array();
  std::string text;
  for (const auto& name : directories) {
    // Subdirectories are listed by name only, and not at all when records are being selected.
    if (!select.empty()) continue;
    text += fmt::format("== {}/ (directory)\n\n", name);
    listing.push_back({{"file", name}, {"kind", "directory"}});
  }
  for (const DecodedFile& file : files) {
    std::vector<const DecodedRecord*> records;
    for (const auto& r : file.records) {
      if (select.selects(file, r)) records.push_back(&r);
    }
    // With a selection, a file without a match disappears entirely and does not affect
    // result.damaged. Without one, a file with no records is still listed.
    if (!select.empty() && records.empty()) continue;
    const bool damaged_record = std::any_of(records.begin(), records.end(),
                                            [](const DecodedRecord* r) { return r->damaged; });
    // File-level damage counts for every file listed, record damage only for the chosen records.
    result.damaged = result.damaged || file.damaged || damaged_record;
    text += render_selected(file, records) + "\n";
    listing.push_back(selected_json(file, records));
  }
  const bool one_file = !fs::is_directory(path);
  if (options.json) {
    Json out = one_file && !listing.empty() ? listing.front()
                                            : Json{{"directory", path}, {"files", listing}};
    // The replace handler substitutes invalid UTF-8 in the strings; the default handler would
    // throw on it.
    result.output = out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  } else if (text.empty()) {
    result.output = "no record matches the selection\n";
  } else {
    if (one_file) text.pop_back();  // one file: no blank line after it
    result.output = text;
  }
  return result;
}

std::string dump_path(const std::string& path) {
  return dump(path, {}).output;
}

}  // namespace tq::data
