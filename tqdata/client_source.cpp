/*
 * Parses the text description of a client into a ClientSource, line by line. The current section
 * decides where a line goes: settings sections fill one shared map, table sections append rows to
 * their vectors through parse_row. A LineParser made for each line converts amounts and puts the
 * source name and line number in front of its errors. Parsing stops at the first error, so a
 * ClientSource is returned only when the whole text was accepted.
 */
#include "tqdata/client_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tq::data {

namespace {

// Also removes the carriage return that std::getline leaves on lines ending in CR LF. Text of
// blanks alone has to return early, since substr throws when its start is npos.
std::string strip(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Gives one column more than there are bars, keeping empty ones: "a | | b" gives "a", "" and "b",
// and a bar at the end adds an empty last column.
std::vector<std::string> split_columns(const std::string& line) {
  std::vector<std::string> columns;
  std::string::size_type start = 0;
  for (;;) {
    const auto bar = line.find('|', start);
    columns.push_back(strip(line.substr(start, bar == std::string::npos ? bar : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return columns;
}

class LineParser {
 public:
  LineParser(std::string source, int line) : source_(std::move(source)), line_(line) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw SourceError(fmt::format("{}:{}: {}", source_, line_, what));
  }

  // Empty text counts as zero, which lets a row leave amounts out. Commas are dropped before
  // conversion, so "1,234.50" becomes 1234.5.
  double amount(const std::string& text) const {
    if (text.empty()) return 0;
    std::string digits;
    for (char c : text) {
      if (c != ',') digits += c;
    }
    double value = 0;
    const auto* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    // from_chars stops quietly at the first character it can't use, so the end pointer is checked
    // too; without that "12x" would pass as 12. A leading plus sign is refused as well.
    if (result.ec != std::errc() || result.ptr != end) fail("not an amount: \"" + text + "\"");
    return value;
  }

  // Amounts are separated by blanks, so "10 2,000" is two values. The limit matters because the
  // builder copies only as many as a record holds and would drop the rest without a word.
  std::vector<double> amounts(const std::string& text, std::size_t at_most) const {
    std::vector<double> values;
    std::istringstream words(text);
    for (std::string word; words >> word;) values.push_back(amount(word));
    if (values.size() > at_most) fail(fmt::format("more than {} amounts", at_most));
    return values;
  }

  void need_columns(const std::vector<std::string>& columns, std::size_t least, std::size_t most,
                    const char* what) const {
    if (columns.size() < least || columns.size() > most) {
      fail(fmt::format("{} row has {} to {} columns separated by '|', this one has {}", what, least,
                       most, columns.size()));
    }
  }

 private:
  std::string source_;
  int line_;
};

// Stands in for optional columns at the end of a row: a missing one reads as empty text, which the
// amount parsers turn into zero or an empty list.
std::string column(const std::vector<std::string>& columns, std::size_t i) {
  return i < columns.size() ? columns[i] : "";
}

// The settings each settings section knows; anything else is a misspelling that
// would otherwise leave a blank field in the built client.
const std::map<std::string, std::vector<std::string>>& known_settings() {
  static const std::map<std::string, std::vector<std::string>> known{
      {"client",
       {"code", "name", "address", "city", "processing date", "fiscal year-end",
        "fiscal year-end date", "first income account", "capital account", "periods",
        "ytd detail"}},
      {"control", {"printed reports", "kept number", "gross profit entries"}},
  };
  return known;
}

// Keep in step with the branches of parse_row: a name listed here without a branch there would be
// accepted and its rows ignored.
const std::vector<std::string>& table_sections() {
  static const std::vector<std::string> sections{"accounts",  "journal", "cash flow",
                                                 "employees", "payees",  "files"};
  return sections;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

bool is_known_section(const std::string& section) {
  const auto& tables = table_sections();
  return known_settings().count(section) ||
         std::find(tables.begin(), tables.end(), section) != tables.end();
}

// Expects a section that is_known_section has accepted. Each branch checks the column count first,
// which is what makes the direct c[0], c[1] accesses valid; later columns go through column().
// Values are stored by position, so their order must follow the row structs.
void parse_row(ClientSource& client, const std::string& section, const std::string& line,
               const LineParser& p) {
  const auto c = split_columns(line);
  if (section == "accounts") {
    p.need_columns(c, 3, 8, "an account");
    client.accounts.push_back({c[0], c[1], c[2], p.amount(column(c, 3)), p.amount(column(c, 4)),
                               p.amount(column(c, 5)), p.amounts(column(c, 6), 14),
                               p.amounts(column(c, 7), 13)});
  } else if (section == "journal") {
    p.need_columns(c, 6, 6, "a journal");
    client.journal.push_back({c[0], c[1], c[2], c[3], c[4], p.amount(c[5])});
  } else if (section == "cash flow") {
    p.need_columns(c, 3, 7, "a cash-flow");
    client.cash_flow.push_back({c[0], c[1], c[2], p.amount(column(c, 3)), p.amount(column(c, 4)),
                                p.amount(column(c, 5)), p.amounts(column(c, 6), 14)});
  } else if (section == "employees") {
    p.need_columns(c, 3, 7, "an employee");
    // One column holds up to three single amounts, for current, quarter and year in that order. "5
    // 6" gives 5, 6 and 0.
    const auto singles = p.amounts(column(c, 6), 3);
    auto single = [&](std::size_t i) { return i < singles.size() ? singles[i] : 0.0; };
    client.employees.push_back({c[0], c[1], c[2], p.amounts(column(c, 3), 9),
                                p.amounts(column(c, 4), 9), p.amounts(column(c, 5), 9), single(0),
                                single(1), single(2)});
  } else if (section == "payees") {
    p.need_columns(c, 2, 4, "a payee");
    client.payees.push_back({c[0], c[1], p.amounts(column(c, 2), 10), p.amounts(column(c, 3), 10)});
  } else if (section == "files") {
    p.need_columns(c, 1, 2, "a file");
    std::string content = column(c, 1);
    // Content is a single line and gets its line end here; without content the file is created
    // empty. A bar inside the content would count as another column and fail the check above.
    if (!content.empty()) content += "\r\n";
    client.files.push_back({c[0], content});
  }
}

}  // namespace

// The fallback applies only to a setting that is absent; one given with an empty value returns
// that empty value.
std::string ClientSource::setting(const std::string& key, const std::string& fallback) const {
  const auto it = settings.find(key);
  return it == settings.end() ? fallback : it->second;
}

ClientSource parse_client_source(const std::string& text, const std::string& source_name) {
  ClientSource client;
  std::string section;
  std::istringstream lines(text);
  int number = 0;
  for (std::string raw; std::getline(lines, raw);) {
    // Counted before blank lines and comments are skipped, so errors show the line number an
    // editor shows.
    ++number;
    const LineParser p(source_name, number);
    const std::string line = strip(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') p.fail("a section line looks like [accounts]");
      // Case and inner padding don't matter: "[ Cash Flow ]" selects "cash flow". A section may be
      // opened again later, and its rows are added to the earlier ones.
      section = lower(strip(line.substr(1, line.size() - 2)));
      if (!is_known_section(section)) {
        p.fail(fmt::format("unknown section [{}] (sections: client, control, {})", section,
                           joined(table_sections())));
      }
      continue;
    }
    if (section.empty()) p.fail("text before the first [section]");
    if (const auto known = known_settings().find(section); known != known_settings().end()) {
      // Only the first colon separates name from value, so the value may contain more of them.
      const auto colon = line.find(':');
      if (colon == std::string::npos) p.fail("a setting looks like \"name: value\"");
      // The value keeps its inner blanks; a value in double quotes keeps them all.
      std::string value = strip(line.substr(colon + 1));
      // The length check keeps a lone quote character from counting as both the opening and the
      // closing one.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      const std::string name = lower(strip(line.substr(0, colon)));
      const auto& names = known->second;
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        p.fail(fmt::format("unknown setting \"{}\" in [{}] (settings: {})", name, section,
                           joined(names)));
      }
      // Both settings sections share one map, so a name has to be unique across them, not just
      // within its own section.
      if (client.settings.count(name)) p.fail(fmt::format("setting \"{}\" given twice", name));
      client.settings[name] = value;
    } else {
      parse_row(client, section, line, p);
    }
  }
  // Read only after the last line, because [client] may stand anywhere in the text. The error
  // below names no line, as the code is missing from the text as a whole.
  client.code = client.setting("code");
  if (client.code.empty()) throw SourceError(source_name + ": the [client] section needs a code");
  return client;
}

ClientSource read_client_source(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError("cannot read " + path);
  // The path doubles as the source name in error messages. An empty file parses without a line
  // error and then fails for want of a code.
  return parse_client_source(std::string(std::istreambuf_iterator<char>(in), {}), path);
}

}  // namespace tq::data
