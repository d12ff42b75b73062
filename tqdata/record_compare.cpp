/*
 * Compares two files or two directory trees and returns a text of the differences with a flag that
 * says whether there are any. compare_into pairs files by name, passes over pairs with equal bytes
 * and hands the rest to one comparer: compare_fields, which lists changed fields by record and
 * place, or summarize_file, which picks a summary by the newer file's kind. Both decode the two
 * sides first. Most summaries then match records by key through pair_records, while the journal
 * matches entries by content. The flag is set from names, types and bytes, so it does not depend
 * on what a comparer finds to say.
 */
#include "tqdata/record_compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

#include "platform/ascii.h"
#include "records/fields.h"
#include "tqdata/period_ends.h"
#include "tqdata/record_files.h"
#include "tqdata/text_table.h"

namespace fs = std::filesystem;

namespace tq::data {

namespace {

bool same_bytes(const std::string& a, const std::string& b) {
  return read_bytes(a) == read_bytes(b);
}

// Two files of the same name, with the directories that give them meaning.
struct FilePair {
  std::string name;  // as shown, with the subdirectory in front
  std::string before, after;
  // Passed to decode_file with each file; summarize_history also looks for the CLIENT file in
  // before_dir.
  std::string before_dir, after_dir;
};

// ---------------------------------------------------------------------------
// Every changed field, record by record.

// The values of a decoded file in record and layout order, each with its place.
struct Place {
  int record;
  std::string field;
};

// Group and label are joined into one field name, so that equal labels in different groups stay
// apart. Each record also gets a "(mark)" entry, even when its mark is empty, so that a change of
// mark is found like a change of any field.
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

// Names a record by the text of its first value. Record numbers start at 1, so number 1 is index
// 0; a number outside the file, a settings file or a record without values gives an empty name.
std::string record_name(const DecodedFile& file, int number) {
  if (number < 1 || number > static_cast<int>(file.records.size())) return "";
  const auto& values = file.records[static_cast<std::size_t>(number - 1)].values;
  if (is_settings_file(file.kind) || values.empty()) return "";
  return values.front().text;
}

std::string compare_fields(const FilePair& pair) {
  const DecodedFile before = decode_file(pair.before, pair.before_dir);
  const DecodedFile after = decode_file(pair.after, pair.after_dir);
  std::string out = fmt::format("{} ({}): {} -> {} bytes\n", pair.name, kind_title(after.kind),
                                before.size, after.size);
  // Without a known layout there are no fields to set side by side, so the line with the sizes is
  // the whole result.
  if (after.kind == FileKind::kOther) return out;
  const auto new_values = flatten(after);
  // Looked up by place, so a large file compares in n log n, not n squared.
  using Values = std::map<std::pair<int, std::string>, std::string>;
  auto by_place = [](const std::vector<std::pair<Place, std::string>>& values) {
    Values map;
    // emplace leaves an existing entry alone, so where a record has the same field name twice the
    // first text counts.
    for (const auto& [p, text] : values) map.emplace(std::make_pair(p.record, p.field), text);
    return map;
  };
  const auto old_values = flatten(before);
  const Values old_map = by_place(old_values);
  const Values new_map = by_place(new_values);
  auto find = [](const Values& values, const Place& place) -> std::string {
    const auto it = values.find({place.record, place.field});
    // "(none)" marks a place that side does not have, as distinct from a field that is there but
    // empty.
    return it == values.end() ? "(none)" : it->second;
  };
  // Every place of the newer file in its order, then the places it no longer has.
  std::vector<Place> places;
  for (const auto& [p, text] : new_values) places.push_back(p);
  for (const auto& [p, text] : old_values) {
    if (!new_map.count({p.record, p.field})) places.push_back(p);
  }
  // Brings the older file's extra places back to their records. Being stable, the sort keeps
  // layout order within a record, with the extra places last. The loop below relies on the order:
  // last_whole recognises a record by comparing it with the one just handled, and newly_stale must
  // come out ascending.
  std::stable_sort(places.begin(), places.end(),
                   [](const Place& a, const Place& b) { return a.record < b.record; });
  Rows rows;
  const int old_count = static_cast<int>(before.records.size());
  const int new_count = static_cast<int>(after.records.size());
  int last_whole = 0;
  std::vector<int> newly_stale;
  for (const auto& place : places) {
    // With 3 records before and 5 after, records 4 and 5 are past the shorter file, and each gives
    // a single "added" row. With the counts the other way round the rows read "present" and
    // "(none)".
    if (place.record > std::min(old_count, new_count)) {
      // A record only one side has is one row, not a row per field.
      if (place.record != last_whole) {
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
    // A record that had no mark and is now stale would otherwise give one row for its mark. Other
    // changes of mark go on to an ordinary row.
    if (place.field == "(mark)" && new_text == "stale" && old_text.empty()) {
      newly_stale.push_back(place.record);  // shown as one row below
      continue;
    }
    std::string who = record_name(after, place.record);
    // A record whose first field was blanked is still named, by what it was called before.
    if (who.empty()) who = record_name(before, place.record);
    rows.push_back({std::to_string(place.record), who, place.field, old_text, new_text});
  }
  if (!newly_stale.empty()) {
    // Shown as the first and last number collected: 12, 13 and 14 give "12-14", a single record 7
    // gives "7-7".
    rows.push_back({fmt::format("{}-{}", newly_stale.front(), newly_stale.back()), "",
                    "(beyond the entry count)", "", "stale"});
  }
  return out +
         render_table({{"rec", true}, {"key"}, {"field"}, {"before", true}, {"after", true}}, rows);
}

// ---------------------------------------------------------------------------
// The summary in the books' terms.

bool same_amount(double a, double b) {
  // Amounts are doubles, which hold most decimal fractions inexactly, so anything closer than half
  // a cent counts as equal: 10.004 matches 10.00, 10.01 does not.
  return std::fabs(a - b) < 0.005;
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

// Records of the two files paired by key (record number where there is none),
// in the order of the newer file, then the records only the older one has.
struct Pair {
  // Both point into the records of the decoded files, so those files must outlive the pairs and
  // their record lists must not change meanwhile. One pointer may be null, never both in what
  // pair_records returns.
  const DecodedRecord* before = nullptr;
  const DecodedRecord* after = nullptr;
};

// A record with a blank key is paired by position: record 4 gets "#4" and meets record 4 of the
// other file if that one's key is blank too.
std::string pairing_key(const DecodedRecord& record) {
  const std::string key = trim(record.key);
  return key.empty() ? fmt::format("#{}", record.number) : key;
}

std::vector<Pair> pair_records(const DecodedFile& before, const DecodedFile& after) {
  // A multimap, because a key may occur more than once and no record may be lost for it.
  std::multimap<std::string, const DecodedRecord*> old_records;
  for (const auto& r : before.records) {
    // Stale records are left out on both sides. A record that was live before and is stale now
    // therefore finds no partner and is reported as removed.
    if (r.mark.find("stale") == std::string::npos) old_records.emplace(pairing_key(r), &r);
  }
  std::vector<Pair> pairs;
  for (const auto& r : after.records) {
    if (r.mark.find("stale") != std::string::npos) continue;
    const auto it = old_records.find(pairing_key(r));
    if (it == old_records.end()) {
      pairs.push_back({nullptr, &r});
    } else {
      pairs.push_back({it->second, &r});
      // Taken out once paired, so that an old record has at most one partner: a key found twice
      // before and once after gives one pair and one removed record.
      old_records.erase(it);
    }
  }
  std::vector<const DecodedRecord*> removed;
  for (const auto& [key, r] : old_records) removed.push_back(r);
  // The multimap hands over what is left in key order; sorting by number restores the order of the
  // file.
  std::sort(removed.begin(), removed.end(),
            [](const DecodedRecord* a, const DecodedRecord* b) { return a->number < b->number; });
  for (const DecodedRecord* r : removed) pairs.push_back({r, nullptr});
  return pairs;
}

// The description stands in when a record has no name field at all. A name field that is there but
// empty gives the key alone.
std::string who(const DecodedRecord& record) {
  const Value* name = value_of(record, "name");
  if (name == nullptr) name = value_of(record, "description");
  const std::string key = trim(record.key);
  return name == nullptr || name->text.empty() ? key : key + " " + name->text;
}

// The pairs with a record on both sides, and who is only in the newer file or only
// in the older one.
struct SortedPairs {
  std::vector<Pair> matched;
  std::vector<std::string> added, removed;
};

SortedPairs sort_out(const std::vector<Pair>& pairs) {
  SortedPairs sorted;
  for (const Pair& p : pairs) {
    // The order of the tests matters: a pair without a newer record must have an older one, which
    // is read here without a further check.
    if (p.after == nullptr) {
      sorted.removed.push_back(who(*p.before));
    } else if (p.before == nullptr) {
      sorted.added.push_back(who(*p.after));
    } else {
      sorted.matched.push_back(p);
    }
  }
  return sorted;
}

std::string added_and_removed_lines(const SortedPairs& sorted) {
  std::string out;
  for (const auto& r : sorted.removed) out += "  removed: " + r + "\n";
  for (const auto& a : sorted.added) out += "  added: " + a + "\n";
  return out;
}

// Changes of the single fields (texts, numbers) of two paired records.
void field_changes(const Pair& pair, const std::set<std::string>& skip, Rows& rows) {
  // Walks the newer record's fields, so a field that only the older record has gives no row.
  // Values in a group are passed over, since the caller compares the groups itself.
  for (const auto& v : pair.after->values) {
    if (!v.group.empty() || skip.count(v.label)) continue;
    const Value* old = value_of(*pair.before, v.label);
    const std::string old_text = old == nullptr ? "(none)" : old->text;
    if (old_text != v.text) rows.push_back({trim(pair.after->key), v.label, old_text, v.text});
  }
}

std::string summarize_settings(const FilePair& pair, const DecodedFile& before,
                               const DecodedFile& after) {
  std::vector<std::string> changes;
  for (const Pair& p : pair_records(before, after)) {
    // A record that one side lacks is not mentioned; the line tells of changed values alone.
    if (p.before == nullptr || p.after == nullptr) continue;
    for (const auto& v : p.after->values) {
      const Value* old = value_of(*p.before, v.label);
      if (old != nullptr && old->text != v.text) {
        changes.push_back(fmt::format("{} {} -> {}", v.label,
                                      old->text.empty() ? "(blank)" : old->text,
                                      v.text.empty() ? "(blank)" : v.text));
      }
    }
  }
  std::string out = fmt::format("{} ({}):", pair.name, kind_title(after.kind));
  // The bytes can differ where no decoded value does. The sizes are then what is left to report.
  if (changes.empty()) return out + fmt::format(" {} -> {} bytes\n", before.size, after.size);
  // Puts the changes on one line, parted by semicolons: " A 1 -> 2; B (blank) -> 3".
  for (std::size_t i = 0; i < changes.size(); ++i) out += (i ? ";" : "") + (" " + changes[i]);
  return out + "\n";
}

// The journal: entries are told apart by their content; a recurring entry comes
// back with a new date, a reversing one as "REVX" with its amount negated.
struct Entry {
  std::string code, date, reference, description, account;
  double amount = 0;
};

std::vector<Entry> valid_entries(const DecodedFile& file) {
  std::vector<Entry> entries;
  for (const auto& r : file.records) {
    // Stale records are the only ones left out; the stale count in summarize_journal is worked out
    // from that difference.
    if (r.mark.find("stale") != std::string::npos) continue;
    auto text = [&](const char* label) {
      const Value* v = value_of(r, label);
      return v == nullptr ? std::string() : v->text;
    };
    // The code is trimmed and put in capitals because the matching below compares it with "REVJ",
    // "REVX" and "PADJ" exactly. The other texts are kept as decoded.
    entries.push_back({ascii_upper(trim(text("code"))), text("date"), text("reference"),
                       text("description"), text("account"), amount_of(value_of(r, "amount"))});
  }
  return entries;
}

std::string summarize_journal(const FilePair& pair, const DecodedFile& before,
                              const DecodedFile& after) {
  std::vector<Entry> old_entries = valid_entries(before);
  std::vector<Entry> new_entries = valid_entries(after);
  // Shared by the three matching passes: an entry claimed by one pass is out of reach for the
  // next, and what no pass claims is counted as removed or added.
  std::vector<bool> old_used(old_entries.size()), new_used(new_entries.size());
  auto same_line = [](const Entry& a, const Entry& b) {
    return a.reference == b.reference && a.description == b.description && a.account == b.account;
  };
  // Only entries of the same line can pair: the new entries by line, so that a
  // long journal is not compared entry against entry.
  std::map<std::tuple<std::string, std::string, std::string>, std::vector<std::size_t>> by_line;
  for (std::size_t j = 0; j < new_entries.size(); ++j) {
    const Entry& e = new_entries[j];
    by_line[{e.reference, e.description, e.account}].push_back(j);
  }
  // Pairs old and new entries that satisfy `matches`, each entry at most once.
  auto pair_up = [&](const std::function<bool(const Entry&, const Entry&)>& matches) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < old_entries.size(); ++i) {
      if (old_used[i]) continue;
      const Entry& e = old_entries[i];
      const auto candidates = by_line.find({e.reference, e.description, e.account});
      if (candidates == by_line.end()) continue;
      for (std::size_t j : candidates->second) {
        if (new_used[j] || !matches(old_entries[i], new_entries[j])) continue;
        old_used[i] = new_used[j] = true;
        ++count;
        break;
      }
    }
    return count;
  };
  // The strictest test goes first. If the one that ignores dates ran before it, an unchanged entry
  // could be paired with a later copy of itself and be counted as recurring instead of kept.
  const std::size_t kept = pair_up([&](const Entry& a, const Entry& b) {
    return same_line(a, b) && a.code == b.code && a.date == b.date &&
           same_amount(a.amount, b.amount);
  });
  // A copy taken before the later passes add to new_used. The two together tell the carried
  // entries from the kept ones when the dates are gathered.
  const std::vector<bool> kept_entry = new_used;
  // Like the first pass but without the date. Entries with equal dates were already paired as far
  // as they could be, so what matches here came back with another date.
  const std::size_t recurring = pair_up([&](const Entry& a, const Entry& b) {
    return same_line(a, b) && a.code == b.code && same_amount(a.amount, b.amount);
  });
  // The new amount is negated before the comparison: a REVJ of 250.00 pairs with a REVX of
  // -250.00. The codes differ, so neither earlier pass can have taken such a pair.
  const std::size_t reversed = pair_up([&](const Entry& a, const Entry& b) {
    return same_line(a, b) && a.code == "REVJ" && b.code == "REVX" &&
           same_amount(a.amount, -b.amount);
  });
  std::size_t removed = 0, adjustments = 0, added = 0;
  // Old entries that no pass claimed. Prior-period adjustments are among them and also counted
  // apart, so 7 removed with 2 of them PADJ reads "5 ordinary, 2 prior-period adjustments".
  for (std::size_t i = 0; i < old_entries.size(); ++i) {
    if (old_used[i]) continue;
    ++removed;
    if (old_entries[i].code == "PADJ") ++adjustments;
  }
  for (bool used : new_used) added += used ? 0 : 1;

  std::string out = fmt::format("{} (journal): {} -> {}\n", pair.name,
                                plural(old_entries.size(), "entry", "entries"), new_entries.size());
  if (removed > 0) {
    out += fmt::format("  removed {}", removed);
    if (adjustments > 0) {
      out += fmt::format(" ({} ordinary, {} prior-period {})", removed - adjustments, adjustments,
                         adjustments == 1 ? "adjustment" : "adjustments");
    }
    out += "\n";
  }
  if (recurring + reversed > 0) {
    out += fmt::format("  carried {}", recurring + reversed);
    std::vector<std::string> kinds;
    if (recurring > 0) kinds.push_back(fmt::format("{} recurring", recurring));
    if (reversed > 0) kinds.push_back(fmt::format("{} reversed as REVX", reversed));
    // At least one of the two counts is above zero here, so kinds has a front.
    out += " (" + kinds.front() + (kinds.size() > 1 ? ", " + kinds.back() : "") + ")";
    std::set<std::string> dates;
    for (std::size_t j = 0; j < new_entries.size(); ++j) {
      if (new_used[j] && !kept_entry[j]) dates.insert(show_date(new_entries[j].date));
    }
    // The date is given when the carried entries share a single one; with several dates it is left
    // out.
    if (dates.size() == 1) out += ", dated " + *dates.begin();
    out += "\n";
  }
  if (kept > 0) out += fmt::format("  kept {}\n", kept);
  if (added > 0) out += fmt::format("  added {}\n", added);
  // valid_entries drops nothing but stale records, so the difference is their number and cannot go
  // below zero.
  const std::size_t stale = after.records.size() - new_entries.size();
  if (stale > 0) {
    out += fmt::format("  {} beyond the entry count left in the file (stale, ignored)\n",
                       plural(stale, "record", "records"));
  }
  return out;
}

// Puts two spaces before each line. The text must end with a newline, because the next line is
// taken to start right after the newline found; an empty text gives an empty result.
std::string indent(const std::string& table) {
  std::string out;
  for (std::size_t start = 0; start < table.size();) {
    const auto end = table.find('\n', start);
    out += "  " + table.substr(start, end - start + 1);
    start = end + 1;
  }
  return out;
}

// The number of periods the histories moved back: the shift under which most
// entries of the newer file repeat the older one's.
int detect_shift(const std::vector<Pair>& pairs, const std::string& history, int in_use) {
  int best = 0;
  std::size_t best_matches = 0;
  // Tries shifts of 0 to 3 and counts, over the paired records, the old entries k that reappear as
  // new entry k + shift. Old 100, 200, 300 against new 150, 100, 200, 300 gives no match at shift
  // 0 and three at shift 1, so the answer is 1.
  for (int shift = 0; shift <= 3; ++shift) {
    std::size_t matches = 0;
    for (const Pair& p : pairs) {
      if (p.before == nullptr || p.after == nullptr) continue;
      const auto old_h = group_of(*p.before, history), new_h = group_of(*p.after, history);
      // Stops at in_use as well as at the end of the group, so that places beyond the periods in
      // use have no say. The older group is indexed under the newer one's length and must be as
      // long.
      for (int k = 0; k + shift < in_use && k + shift < static_cast<int>(new_h.size()); ++k) {
        if (same_amount(
                amount_of(old_h[static_cast<std::size_t>(k)]),
                amount_of(new_h[static_cast<std::size_t>(k) + static_cast<std::size_t>(shift)])) &&
            amount_of(old_h[static_cast<std::size_t>(k)]) != 0.0) {
          // Reached for old entries that are not zero. Empty entries match one another under many
          // shifts and would drown the real evidence.
          ++matches;
        }
      }
    }
    // Strictly more, so a tie goes to the smaller shift, and no match at all means a shift of 0.
    if (matches > best_matches) {
      best = shift;
      best_matches = matches;
    }
  }
  return best;
}

// A chart of accounts or the cash-flow file: the history moved back by the
// periods closed, the current amounts cleared; what else changed is listed.
std::string summarize_history(const FilePair& pair, const DecodedFile& before,
                              const DecodedFile& after) {
  const bool cash_flow = after.kind == FileKind::kCashFlow;
  const std::string history = cash_flow ? "history" : "balance history";
  const std::vector<std::string> current =
      cash_flow ? std::vector<std::string>{"amount 1", "amount 2", "amount 3"}
                : std::vector<std::string>{"period debits", "period credits", "period adjustments"};
  // Taken from the older side: its processing date is that of the period being closed, which
  // decides below whether the year's amounts start afresh.
  const auto calendar = read_calendar(find_in(pair.before_dir, "CLIENT"));
  const auto pairs = pair_records(before, after);
  // One entry more than there are periods: 13 for a 12-period client, 14 for a 13-period one.
  // Without a calendar it is 13, unless a record of either file has an amount in its last history
  // entry.
  int in_use = calendar ? calendar->periods + 1 : 13;
  if (!calendar) {
    for (const Pair& p : pairs) {
      for (const DecodedRecord* r : {p.before, p.after}) {
        if (r != nullptr && amount_of(group_of(*r, history).back()) != 0.0) in_use = 14;
      }
    }
  }
  const int shift = detect_shift(pairs, history, in_use);
  // Where the year starts afresh: closing the first period of a fiscal year, the
  // income-statement accounts and the cash-flow lines hold the period's amounts.
  const bool restart = calendar && first_period_of_year(*calendar);
  const auto dates = after.headings.find(history);
  auto entry_name = [&](std::size_t k) {
    // The heading date of the entry where the newer file has dates for this history, otherwise its
    // place, counted from 1.
    return dates == after.headings.end() ? fmt::format("{} {}", history, k + 1) : dates->second[k];
  };

  std::size_t records = 0, moved = 0, cleared = 0, posted = 0;
  Rows rows;
  const SortedPairs sorted = sort_out(pairs);
  for (const Pair& p : sorted.matched) {
    ++records;
    // Compares the number of values as well as their texts. An unchanged record counts in the
    // total and in none of the other figures.
    const bool unchanged = std::equal(
        p.before->values.begin(), p.before->values.end(), p.after->values.begin(),
        p.after->values.end(), [](const Value& a, const Value& b) { return a.text == b.text; });
    if (unchanged) continue;
    const auto old_h = group_of(*p.before, history), new_h = group_of(*p.after, history);
    std::vector<std::string> row_key{
        trim(p.after->key),
        value_of(*p.after, "description") ? value_of(*p.after, "description")->text : ""};
    auto add_row = [&](const std::string& field, const std::string& was, const std::string& now) {
      rows.push_back({row_key[0], row_key[1], field, was, now});
    };
    bool history_changed = false;
    for (std::size_t k = 0; k < new_h.size(); ++k) {
      // Tested by amount, so a history whose texts differ but whose amounts agree does not count
      // as changed.
      history_changed = history_changed || amount_of(old_h[k]) != amount_of(new_h[k]);
    }
    // After a shift the entries are compared with what the closing should have produced, and rows
    // are made for the exceptions. Comparing place by place would list nearly the whole history,
    // as each balance has moved.
    if (shift > 0 && history_changed) {
      ++moved;
      double expected = amount_of(old_h.front());
      double period = 0;
      for (std::size_t i = 0; i < current.size(); ++i) {
        if (cash_flow && i == 1) continue;  // amount 2 takes no part in the history
        period += amount_of(value_of(*p.before, current[i]));
      }
      // In a restart this covers the cash-flow lines as a whole, but in a chart of accounts the
      // income-statement accounts alone; balance-sheet accounts carry their balance on.
      const bool fresh =
          restart && (cash_flow || (calendar && is_income_account(*calendar, row_key[0])));
      // The newest entry should be the old newest balance plus the period's amounts: 1000 with
      // amounts 300, -100 and 0 gives 1200. For a fresh income account the old balance drops out,
      // leaving 200. A fresh cash-flow line takes its amount 1 alone.
      expected = cash_flow && fresh ? amount_of(value_of(*p.before, current[0]))
                                    : (fresh ? 0.0 : expected) + period;
      // With a shift of 1, entry 0 is held against the expected balance, entry 1 against old entry
      // 0, and so on: old 1000, 900 should now read 1200, 1000, 900. The "before" column of these
      // rows is therefore the expected amount, not the old text at that place.
      for (int k = 0; k < in_use && k < static_cast<int>(new_h.size()); ++k) {
        const double now = amount_of(new_h[static_cast<std::size_t>(k)]);
        const double was =
            k < shift ? expected : amount_of(old_h[static_cast<std::size_t>(k - shift)]);
        if (!same_amount(was, now)) {
          add_row(entry_name(static_cast<std::size_t>(k)), show_money(was), show_money(now));
        }
      }
    } else if (history_changed) {
      // No shift was detected, so the entries are compared where they stand.
      for (std::size_t k = 0; k < new_h.size(); ++k) {
        if (old_h[k]->text != new_h[k]->text)
          add_row(entry_name(k), old_h[k]->text, new_h[k]->text);
      }
    }
    bool had_amounts = false, has_amounts = false;
    for (const auto& name : current) {
      had_amounts = had_amounts || amount_of(value_of(*p.before, name)) != 0.0;
      has_amounts = has_amounts || amount_of(value_of(*p.after, name)) != 0.0;
    }
    // Counted per record, not per amount: had_amounts looks at the older record, has_amounts at
    // the newer. A record with amounts on both sides counts in both figures.
    if (had_amounts) ++cleared;
    if (has_amounts) ++posted;
    for (const auto& name : current) {
      const Value* now = value_of(*p.after, name);
      // An amount that is now zero gets no row, as the cleared count speaks for it. An amount that
      // is not zero is listed even if it equals the old one.
      if (amount_of(now) != 0.0) add_row(name, value_of(*p.before, name)->text, now->text);
    }
    for (const auto& v : p.after->values) {
      // Groups and current amounts have been or will be dealt with by the other loops; listing
      // them here would show a change twice.
      if (!v.group.empty() || std::find(current.begin(), current.end(), v.label) != current.end()) {
        continue;
      }
      const Value* old = value_of(*p.before, v.label);
      // A field the older record lacks is passed over, unlike in field_changes, which shows
      // "(none)".
      if (old != nullptr && old->text != v.text) add_row(v.label, old->text, v.text);
    }
    // The prior-year amounts and any other group are compared place by place.
    for (const auto& v : p.after->values) {
      if (v.group.empty() || v.group == history) continue;
      for (const auto& o : p.before->values) {
        // Group and label together identify the place, so a value whose place the older record
        // lacks gives no row.
        if (o.group == v.group && o.label == v.label && o.text != v.text) {
          add_row(v.group + " " + v.label, o.text, v.text);
        }
      }
    }
  }

  std::string out =
      fmt::format("{} ({}): {} -> {}\n", pair.name, kind_title(after.kind),
                  plural(before.records.size(), "record", "records"), after.records.size());
  // moved counts the records whose history changed, out of all the pairs, so "in 38 of 40" means
  // two kept their history as it was, for instance because it is empty.
  if (shift > 0) {
    out += fmt::format("  {} moved back {} in {} of {}", history,
                       shift == 1 ? std::string("one period") : fmt::format("{} periods", shift),
                       moved, records);
    if (dates != after.headings.end()) out += "; entry 1 now ends " + dates->second[0];
    out += "\n";
  }
  if (cleared > 0) {
    out += fmt::format("  current amounts cleared in {}", cleared);
    if (posted > 0) out += fmt::format("; {} with new amounts posted", posted);
    out += "\n";
  } else if (posted > 0) {
    out += fmt::format("  current amounts posted in {}\n", posted);
  }
  out += added_and_removed_lines(sorted);
  if (!rows.empty()) {
    out += shift > 0 ? "  beyond the shift (the newest entry against the old balance plus the "
                       "period's amounts; the new current amounts):\n"
                     : "";
    out += indent(render_table({{cash_flow ? "line" : "number"},
                                {"description"},
                                {"field"},
                                {"before", true},
                                {"after", true}},
                               rows));
  }
  return out;
}

// Employees and payees: records paired by key; amounts that went to zero are
// counted as cleared by group, everything else is listed.
std::string summarize_people(const FilePair& pair, const DecodedFile& before,
                             const DecodedFile& after) {
  // The amount groups, each with the single amount cleared along with it.
  const std::vector<std::pair<std::string, std::string>> groups =
      after.kind == FileKind::kEmployees
          ? std::vector<std::pair<std::string, std::string>>{{"current", "current single"},
                                                             {"quarter to date", "quarter single"},
                                                             {"year to date", "year single"}}
          : std::vector<std::pair<std::string, std::string>>{{"current", ""}, {"year to date", ""}};
  // Counts records by group name; a group that no record had cleared has no entry.
  std::map<std::string, std::size_t> cleared;
  Rows rows;
  const SortedPairs sorted = sort_out(pair_records(before, after));
  for (const Pair& p : sorted.matched) {
    for (const auto& [group, single] : groups) {
      // Gathers a group's values and its single amount, so that the two are judged together. A
      // single amount the record lacks goes in as a null pointer, which the row loop tests for.
      auto amounts = [&, &group = group, &single = single](const DecodedRecord& r) {
        std::vector<const Value*> values = group_of(r, group);
        if (!single.empty()) values.push_back(value_of(r, single));
        return values;
      };
      const auto old_values = amounts(*p.before), new_values = amounts(*p.after);
      const bool had = std::any_of(old_values.begin(), old_values.end(),
                                   [](const Value* v) { return amount_of(v) != 0.0; });
      const bool now_zero = std::all_of(new_values.begin(), new_values.end(),
                                        [](const Value* v) { return amount_of(v) == 0.0; });
      // A group counts as cleared when it held something and now holds nothing: 500 and 80
      // becoming 0 and 0 adds one to the count. If the 80 stays, the group is not cleared and the
      // 500 gets a row of its own.
      if (had && now_zero) {
        ++cleared[group];
        continue;
      }
      for (std::size_t i = 0; i < new_values.size() && i < old_values.size(); ++i) {
        if (new_values[i] && old_values[i] && new_values[i]->text != old_values[i]->text) {
          rows.push_back({trim(p.after->key),
                          new_values[i]->group.empty() ? new_values[i]->label
                                                       : group + " " + new_values[i]->label,
                          old_values[i]->text, new_values[i]->text});
        }
      }
    }
    std::set<std::string> skip;
    // The single amounts were handled with their groups above; without this field_changes would
    // list them again, including those counted as cleared. For payees the set holds just an empty
    // text.
    for (const auto& [group, single] : groups) skip.insert(single);
    field_changes(p, skip, rows);
  }
  std::string out =
      fmt::format("{} ({}): {} -> {}", pair.name, kind_title(after.kind),
                  plural(before.records.size(), "record", "records"), after.records.size());
  std::vector<std::string> cleared_parts;
  // Goes by the list of groups, not by the map, so that the parts read from current to year to
  // date; the map would give them alphabetically.
  for (const auto& [group, single] : groups) {
    if (cleared.count(group))
      cleared_parts.push_back(fmt::format("{} in {}", group, cleared[group]));
  }
  if (!cleared_parts.empty()) {
    out += "; cleared:";
    for (std::size_t i = 0; i < cleared_parts.size(); ++i)
      out += (i ? ", " : " ") + cleared_parts[i];
  }
  out += "\n";
  out += added_and_removed_lines(sorted);
  if (!rows.empty())
    out += indent(render_table({{"key"}, {"field"}, {"before", true}, {"after", true}}, rows));
  return out;
}

// Tells which keys came and went, and counts the keys on both sides that now lead to another
// record. Each paired entry must have a "record number" value, as it is read without a check for
// null.
std::string summarize_index(const FilePair& pair, const DecodedFile& before,
                            const DecodedFile& after) {
  std::vector<std::string> added, removed;
  std::size_t renumbered = 0;
  for (const Pair& p : pair_records(before, after)) {
    if (p.after == nullptr) {
      removed.push_back(trim(p.before->key));
    } else if (p.before == nullptr) {
      added.push_back(trim(p.after->key));
    } else if (value_of(*p.before, "record number")->text !=
               value_of(*p.after, "record number")->text) {
      ++renumbered;
    }
  }
  std::string out =
      fmt::format("{} (index): {} -> {}", pair.name,
                  plural(before.records.size(), "entry", "entries"), after.records.size());
  auto list = [](const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& k : keys) text += (text.empty() ? "" : ", ") + k;
    return text;
  };
  if (!removed.empty()) out += "; removed " + list(removed);
  if (!added.empty()) out += "; added " + list(added);
  if (renumbered > 0) out += fmt::format("; {} pointing to another record", renumbered);
  return out + "\n";
}

std::string summarize_file(const FilePair& pair) {
  const DecodedFile before = decode_file(pair.before, pair.before_dir);
  const DecodedFile after = decode_file(pair.after, pair.after_dir);
  // The newer file's kind decides for both sides. The summaries look values up by name, so they
  // expect the older file to have the same layout.
  switch (after.kind) {
    case FileKind::kClient:
    case FileKind::kControl:
    case FileKind::kCheckControl:
      return summarize_settings(pair, before, after);
    case FileKind::kJournal:
      return summarize_journal(pair, before, after);
    case FileKind::kAccounts:
    case FileKind::kCashFlow:
      return summarize_history(pair, before, after);
    case FileKind::kEmployees:
    case FileKind::kPayees:
      return summarize_people(pair, before, after);
    case FileKind::kIndex:
      return summarize_index(pair, before, after);
    case FileKind::kOther:
      // Leaves the switch for the general text below; the other kinds have returned by then.
      break;
  }
  std::string out =
      fmt::format("{}: changed, {} -> {} bytes\n", pair.name, before.size, after.size);
  if (before.is_text && after.is_text) {
    // Lines one side has and the other has not, in the order of each file.
    auto missing_from = [](const std::vector<std::string>& lines,
                           const std::vector<std::string>& other, const char* sign) {
      // A multiset, so that repeated lines cancel one for one: A, B, B before and B, A after give
      // "- B" and nothing else. A line that merely moved is not shown.
      std::multiset<std::string> rest(other.begin(), other.end());
      std::string shown;
      for (const auto& line : lines) {
        const auto it = rest.find(line);
        if (it == rest.end()) {
          shown += fmt::format("  {} {}\n", sign, show_text(line));
        } else {
          rest.erase(it);
        }
      }
      return shown;
    };
    // The lines that went come first and the new ones after them, not interleaved as in a usual
    // diff.
    out += missing_from(before.text_lines, after.text_lines, "-");
    out += missing_from(after.text_lines, before.text_lines, "+");
  }
  return out;
}

// ---------------------------------------------------------------------------
// Walking the two directories.

using FileComparer = std::function<std::string(const FilePair&)>;

// Files only one side has are named one by one (`each_file`), or together on
// one line each for the new and the removed ones.
void compare_into(std::string& out, bool& different, const std::string& before,
                  const std::string& after, const std::string& prefix,
                  const FileComparer& compare_pair, bool each_file) {
  // Names are matched without regard to case, as the file system does.
  std::map<std::string, fs::path> old_files, new_files;
  // The names of both sides in capitals, each once and in sorted order, which is also the order of
  // the lines in changes.
  std::set<std::string> names;
  for (const auto& p : sorted_entries(before)) old_files[ascii_upper(p.filename().string())] = p;
  for (const auto& p : sorted_entries(after)) new_files[ascii_upper(p.filename().string())] = p;
  for (const auto& [n, p] : old_files) names.insert(n);
  for (const auto& [n, p] : new_files) names.insert(n);
  std::string changes, added, removed;
  // With each_file the name gets its own line among the changes, in name order. Otherwise it joins
  // the list for one combined line, and as_line is not used.
  auto name_in = [&](std::string& list, const std::string& name, const char* as_line) {
    if (each_file) {
      changes += fmt::format("{}{}: {}\n", prefix, name, as_line);
    } else {
      list += (list.empty() ? "" : ", ") + name;
    }
  };
  for (const auto& key : names) {
    const auto o = old_files.find(key);
    const auto n = new_files.find(key);
    if (o == old_files.end()) {
      different = true;
      const std::string name = n->second.filename().string();
      if (fs::is_directory(n->second)) {
        // A new directory is one line with the number of its entries; the walk does not go into
        // it.
        changes += fmt::format("{}{}: new directory ({} files)\n", prefix, name,
                               sorted_entries(n->second.string()).size());
      } else {
        name_in(added, name, "new file");
      }
      continue;
    }
    // A file on both sides is shown as the older directory spells it; a new one has just the newer
    // spelling.
    const std::string name = o->second.filename().string();
    if (n == new_files.end()) {
      different = true;
      name_in(removed, name, "removed");
      continue;
    }
    const bool old_dir = fs::is_directory(o->second), new_dir = fs::is_directory(n->second);
    if (old_dir && new_dir) {
      // The nested result goes into changes, so it keeps its place among this directory's lines,
      // and the longer prefix shows where it belongs. The flag is passed on by reference, so a
      // difference deep down reaches the caller.
      compare_into(changes, different, o->second.string(), n->second.string(), prefix + name + "/",
                   compare_pair, each_file);
    } else if (old_dir != new_dir) {
      different = true;
      changes += fmt::format("{}{}: {} before, {} after\n", prefix, name,
                             old_dir ? "directory" : "file", new_dir ? "directory" : "file");
    } else if (!same_bytes(o->second.string(), n->second.string())) {
      // Set before the comparer runs, so files whose bytes differ count as different whatever text
      // comes back.
      different = true;
      changes +=
          compare_pair({prefix + name, o->second.string(), n->second.string(), before, after});
    }
  }
  // The combined lines lead this directory's part, ahead of the changes in files and
  // subdirectories.
  if (!added.empty()) out += fmt::format("{}new files: {}\n", prefix, added);
  if (!removed.empty()) out += fmt::format("{}removed files: {}\n", prefix, removed);
  out += changes;
}

}  // namespace

Comparison compare(const std::string& before, const std::string& after,
                   const CompareOptions& options) {
  for (const auto& path : {before, after}) {
    // Tested before the types: is_directory is false for a path that is not there, so a missing
    // path would otherwise pass for a file.
    if (!fs::exists(path)) throw std::runtime_error("no such file or directory: " + path);
  }
  const bool dirs = fs::is_directory(before);
  if (dirs != fs::is_directory(after)) {
    throw std::runtime_error("compare two directories or two files: " + before + ", " + after);
  }
  const FileComparer compare_pair = options.fields ? FileComparer(compare_fields) : summarize_file;
  Comparison result;
  if (dirs) {
    // options.fields serves twice: it chose the comparer above, and here it has new and removed
    // files named one by one.
    compare_into(result.output, result.different, before, after, "", compare_pair, options.fields);
  } else if (!same_bytes(before, after)) {
    result.different = true;
    auto dir_of = [](const std::string& p) {
      const std::string dir = fs::path(p).parent_path().string();
      // A bare file name has an empty parent path; "." makes the files beside it findable in the
      // current directory.
      return dir.empty() ? std::string(".") : dir;
    };
    result.output = compare_pair(
        {fs::path(after).filename().string(), before, after, dir_of(before), dir_of(after)});
  }
  // Decided by the flag and not by an empty output.
  if (!result.different) result.output = "no changes\n";
  return result;
}

std::string compare_directories(const std::string& before, const std::string& after) {
  return compare(before, after, {true}).output;
}

}  // namespace tq::data
