/*
 * Turns decoded record files into aligned plain-text tables and reports what differs between two
 * directories. dump_path decodes one file, or each file of a directory, and hands it to
 * render_file, which picks one table per record or one row per record by the file's kind.
 * compare_directories goes through compare_into, which pairs files by name and has compare_files
 * set the two decoded files against each other place by place. Results are built up as strings and
 * returned; nothing is printed here or kept between calls.
 */
#include "host/tqdata/record_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "host/tqdata/record_files.h"

namespace fs = std::filesystem;

namespace tq::data {

namespace {

struct Column {
  std::string title;
  bool right = false;
};

// Sizes each column to its longest title or cell, counted in bytes, and puts two blanks between
// columns. A row may be shorter than the columns, which leaves the missing cells blank, or longer,
// which drops the extra cells.
std::string render_table(const std::vector<Column>& columns,
                         const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& c : columns) widths.push_back(c.title.size());
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], row[i].size());
    }
  }
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string cell = i < cells.size() ? cells[i] : "";
      // The subtraction is unsigned but cannot wrap: widths already took in every title and every
      // cell that falls under a column.
      const std::string padding(widths[i] - cell.size(), ' ');
      // In a column 6 wide, the cell 42 becomes four blanks and 42 when right-aligned, or 42 and
      // four blanks otherwise.
      out += (i ? "  " : "") + (columns[i].right ? padding + cell : cell + padding);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  std::vector<std::string> titles;
  for (const auto& c : columns) titles.push_back(c.title);
  std::string out = line(titles);
  std::vector<std::string> rules;
  for (auto w : widths) rules.push_back(std::string(w, '-'));
  out += line(rules);
  for (const auto& row : rows) out += line(row);
  return out;
}

// The kinds shown with one field per line. record_name gives no key for them either.
bool vertical(FileKind kind) {
  return kind == FileKind::kClient || kind == FileKind::kControl || kind == FileKind::kCheckControl;
}

// Each record gets a table of its own, so records may differ in their fields here, unlike in
// render_records.
std::string render_vertical(const DecodedFile& file) {
  std::string out;
  for (const auto& record : file.records) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& v : record.values) rows.push_back({v.label, v.text});
    out += fmt::format("record {}{}\n", record.number,
                       record.mark.empty() ? "" : "  [" + record.mark + "]");
    out += render_table({{"field"}, {"value"}}, rows);
  }
  return out;
}

// The first record sets the columns for the whole file: labels, groups and number alignment come
// from it. The loops index other records by the same positions, so every record must carry the
// same values in the same order.
std::string render_records(const DecodedFile& file) {
  if (file.records.empty()) return "(no records)\n";
  // Main table: the values outside groups, without the columns that are blank in
  // every record; one more table per group of amounts.
  const auto& first = file.records.front().values;
  // One flag per value of the first record. Grouped values stay false, which keeps them out of the
  // main table.
  std::vector<bool> shown(first.size(), false);
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (!first[i].group.empty()) {
      // Groups are listed once each, in the order they first appear, even if their values are not
      // adjacent.
      if (std::find(groups.begin(), groups.end(), first[i].group) == groups.end()) {
        groups.push_back(first[i].group);
      }
      continue;
    }
    for (const auto& record : file.records) {
      // The first value serves as the record's key, so outside a group its column stays even when
      // it is blank throughout.
      if (i == 0 || !record.values[i].text.empty()) shown[i] = true;
    }
  }
  std::vector<Column> main_columns{{"rec", true}};
  std::vector<std::string> blank;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (shown[i]) {
      // Columns are added in the same index order as the cells below; both loops must test the
      // same flags or the cells shift under wrong titles.
      main_columns.push_back({first[i].label, first[i].number});
    } else if (first[i].group.empty()) {
      blank.push_back(first[i].label);
    }
  }
  main_columns.push_back({"mark"});
  std::vector<std::vector<std::string>> rows;
  for (const auto& record : file.records) {
    std::vector<std::string> row{std::to_string(record.number)};
    for (std::size_t i = 0; i < record.values.size(); ++i) {
      if (shown[i]) row.push_back(record.values[i].text);
    }
    row.push_back(record.mark.empty() ? "" : "[" + record.mark + "]");
    rows.push_back(std::move(row));
  }
  std::string out = render_table(main_columns, rows);
  if (!blank.empty()) {
    std::string names;
    for (const auto& b : blank) names += (names.empty() ? "" : ", ") + b;
    out += "blank in every record: " + names + "\n";
  }
  for (const auto& group : groups) {
    // Each group table repeats the record number and the first value, so its rows can be matched
    // with the main table.
    std::vector<Column> columns{{"rec", true}, {first.front().label}};
    for (const auto& v : first) {
      if (v.group == group) columns.push_back({v.label, true});
    }
    std::vector<std::vector<std::string>> group_rows;
    for (const auto& record : file.records) {
      std::vector<std::string> row{std::to_string(record.number), record.values.front().text};
      for (const auto& v : record.values) {
        if (v.group == group) row.push_back(v.text);
      }
      group_rows.push_back(std::move(row));
    }
    out += "\n" + group + ":\n" + render_table(columns, group_rows);
  }
  return out;
}

// A file of kind kOther ends after its heading and note, without a record count or tables.
std::string render_file(const DecodedFile& file) {
  std::string out = fmt::format("== {} ({}, {} bytes", file.name, kind_title(file.kind), file.size);
  if (file.kind != FileKind::kOther) out += fmt::format(", {} records", file.records.size());
  out += ")\n";
  if (!file.note.empty()) out += file.note + "\n";
  if (file.kind == FileKind::kOther) return out;
  return out + (vertical(file.kind) ? render_vertical(file) : render_records(file));
}

// A directory iterator gives entries in no set order; sorting keeps the output the same from run
// to run.
std::vector<fs::path> sorted_entries(const std::string& directory) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(directory)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The values of a decoded file in record and layout order, each with its place.
struct Place {
  int record;
  std::string field;
};

// A grouped label may be just an entry number, so the group's name goes in front: entry 3 of
// "balance history" becomes "balance history 3". The mark is added as a field of its own, so that
// a changed mark is compared like a value.
std::vector<std::pair<Place, std::string>> flatten(const DecodedFile& file) {
  std::vector<std::pair<Place, std::string>> values;
  for (const auto& record : file.records) {
    for (const auto& v : record.values) {
      values.push_back(
          {{record.number, v.group.empty() ? v.label : v.group + " " + v.label}, v.text});
    }
    values.push_back({{record.number, "(mark)"}, record.mark});
  }
  return values;
}

// Takes a record's number as its position plus one. A number out of range gives an empty name, so
// a caller may ask about a record this file lacks.
std::string record_name(const DecodedFile& file, int number) {
  if (number < 1 || number > static_cast<int>(file.records.size())) return "";
  const auto& values = file.records[static_cast<std::size_t>(number - 1)].values;
  if (vertical(file.kind) || values.empty()) return "";
  return values.front().text;
}

// Returns nothing when the bytes are equal, otherwise a heading and, except for kOther, a table of
// the changed places. Each side is decoded with its own directory, so that its companions come
// from the same side. If the bytes differ but no decoded value does, the table has headings only.
std::string compare_files(const std::string& name, const std::string& before_path,
                          const std::string& after_path, const std::string& before_dir,
                          const std::string& after_dir) {
  if (read_bytes(before_path) == read_bytes(after_path)) return "";
  const DecodedFile before = decode_file(before_path, before_dir);
  const DecodedFile after = decode_file(after_path, after_dir);
  std::string out = fmt::format("{} ({}): {} -> {} bytes\n", name, kind_title(after.kind),
                                before.size, after.size);
  if (after.kind == FileKind::kOther) return out;
  const auto new_values = flatten(after);
  // Looked up by place, so a large file compares in n log n, not n squared.
  using Values = std::map<std::pair<int, std::string>, std::string>;
  auto by_place = [](const std::vector<std::pair<Place, std::string>>& values) {
    Values map;
    // If a place occurs twice, emplace keeps the first text.
    for (const auto& [p, text] : values) map.emplace(std::make_pair(p.record, p.field), text);
    return map;
  };
  const auto old_values = flatten(before);
  const Values old_map = by_place(old_values);
  const Values new_map = by_place(new_values);
  auto find = [](const Values& values, const Place& place) -> std::string {
    const auto it = values.find({place.record, place.field});
    // Tells a place that one side lacks from a field that is there but blank.
    return it == values.end() ? "(none)" : it->second;
  };
  // Every place of the newer file in its order, then the places it no longer has.
  std::vector<Place> places;
  for (const auto& [p, text] : new_values) places.push_back(p);
  for (const auto& [p, text] : old_values) {
    if (!new_map.count({p.record, p.field})) places.push_back(p);
  }
  // The sort must be stable: within a record the newer file's layout order holds, followed by the
  // places only the older file has.
  std::stable_sort(places.begin(), places.end(),
                   [](const Place& a, const Place& b) { return a.record < b.record; });
  std::vector<std::vector<std::string>> rows;
  const int old_count = static_cast<int>(before.records.size());
  const int new_count = static_cast<int>(after.records.size());
  // Records are numbered from 1, so 0 matches none of them.
  int last_whole = 0;
  std::vector<int> newly_stale;
  for (const auto& place : places) {
    // With 5 records before and 7 after, records 6 and 7 come here and show as added; with 7
    // before and 5 after, they show as present before and "(none)" after.
    if (place.record > std::min(old_count, new_count)) {
      // A record only one side has is one row, not a row per field.
      if (place.record != last_whole) {
        // Places are sorted by record, so remembering the last number is enough to skip the
        // record's other fields.
        last_whole = place.record;
        const bool added = place.record > old_count;
        rows.push_back({std::to_string(place.record),
                        record_name(added ? after : before, place.record), "(whole record)",
                        added ? "(none)" : "present", added ? "added" : "(none)"});
      }
      continue;
    }
    const std::string old_text = find(old_map, place);
    const std::string new_text = find(new_map, place);
    if (old_text == new_text) continue;
    // Only a mark that goes from blank to stale is gathered; another change of mark gets its own
    // row.
    if (place.field == "(mark)" && new_text == "stale" && old_text.empty()) {
      newly_stale.push_back(place.record);  // shown as one row below
      continue;
    }
    // The key comes from the newer file, and from the older one when it is blank there.
    std::string who = record_name(after, place.record);
    if (who.empty()) who = record_name(before, place.record);
    rows.push_back({std::to_string(place.record), who, place.field, old_text, new_text});
  }
  if (!newly_stale.empty()) {
    // The numbers were gathered in rising order, so front and back are the lowest and highest; a
    // single record 12 shows as "12-12".
    rows.push_back({fmt::format("{}-{}", newly_stale.front(), newly_stale.back()), "",
                    "(beyond the entry count)", "", "stale"});
  }
  return out +
         render_table({{"rec", true}, {"key"}, {"field"}, {"before", true}, {"after", true}}, rows);
}

std::string upper_file_name(const fs::path& path) {
  std::string name = path.filename().string();
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char above 127 can give.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

// Appends to out and calls itself for directories both sides have. The prefix carries the path so
// far, such as "SUB/", so nested names print relative to the starting directories.
void compare_into(std::string& out, const std::string& before, const std::string& after,
                  const std::string& prefix) {
  // Names are matched without regard to case, as the file system does.
  std::map<std::string, fs::path> old_files, new_files;
  std::set<std::string> names;
  for (const auto& p : sorted_entries(before)) old_files[upper_file_name(p)] = p;
  for (const auto& p : sorted_entries(after)) new_files[upper_file_name(p)] = p;
  // The set merges both sides into one sorted list, so new, removed and changed files come out
  // together in name order.
  for (const auto& [n, p] : old_files) names.insert(n);
  for (const auto& [n, p] : new_files) names.insert(n);
  for (const auto& key : names) {
    const auto o = old_files.find(key);
    const auto n = new_files.find(key);
    if (o == old_files.end()) {
      const std::string name = n->second.filename().string();
      if (fs::is_directory(n->second)) {
        out += fmt::format("{}{}: new directory ({} files)\n", prefix, name,
                           sorted_entries(n->second.string()).size());
      } else {
        out += fmt::format("{}{}: new file\n", prefix, name);
      }
      continue;
    }
    const std::string name = o->second.filename().string();
    if (n == new_files.end()) {
      out += fmt::format("{}{}: removed\n", prefix, name);
      continue;
    }
    if (fs::is_directory(o->second) && fs::is_directory(n->second)) {
      compare_into(out, o->second.string(), n->second.string(), prefix + name + "/");
    } else if (!fs::is_directory(o->second) && !fs::is_directory(n->second)) {
      // The directories passed are those of this level, so companions are looked up beside the
      // files being compared.
      out += compare_files(prefix + name, o->second.string(), n->second.string(), before, after);
    }
  }
}

}  // namespace

std::string dump_path(const std::string& path) {
  if (!fs::is_directory(path)) {
    // A bare file name has an empty parent path; "." then stands for the current directory.
    const std::string dir = fs::path(path).parent_path().string();
    return render_file(decode_file(path, dir.empty() ? "." : dir));
  }
  std::string out;
  for (const auto& entry : sorted_entries(path)) {
    if (fs::is_directory(entry)) {
      out += fmt::format("== {}/ (directory)\n\n", entry.filename().string());
      continue;
    }
    out += render_file(decode_file(entry.string(), path)) + "\n";
  }
  return out;
}

std::string compare_directories(const std::string& before, const std::string& after) {
  std::string out;
  compare_into(out, before, after, "");
  return out.empty() ? "no changes\n" : out;
}

}  // namespace tq::data
