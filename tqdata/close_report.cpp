/*
 * Compares a client directory as it stood before a period-end close with the same client's
 * directory after it. read_close_report decodes the client settings, chart, journal and payroll
 * files of both sides and puts the differences into one CloseReport. sections then turns that
 * struct into titled blocks of lead lines and table rows, which report_text and report_html render
 * in their own formats. Each renderer ends with its own chart of the accounts whose balance moved.
 * Rendering works from the struct alone, so the directories are no longer needed once the report
 * has been read.
 */
#include "tqdata/close_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <vector>

#include "context/working_copy.h"
#include "ledger/history.h"
#include "platform/ascii.h"
#include "records/account_record.h"
#include "records/fields.h"
#include "tqdata/period_ends.h"
#include "tqdata/record_files.h"
#include "tqdata/text_table.h"

namespace tq::data {

namespace {

// For files the report cannot do without: a missing one stops the whole report with an error
// naming the file and the directory.
DecodedFile decode_required(const std::string& directory, const std::string& name) {
  const std::string path = find_in(directory, name);
  if (path.empty()) throw std::runtime_error(fmt::format("no {} in {}", name, directory));
  return decode_file(path, directory);
}

// A missing file gives a default DecodedFile, whose empty name is how read_close_report tells that
// the client does not keep this file.
DecodedFile decode_optional(const std::string& directory, const std::string& name) {
  const std::string path = find_in(directory, name);
  return path.empty() ? DecodedFile{} : decode_file(path, directory);
}

// A label the record does not have reads as empty text, so callers need no null check.
std::string text_of(const DecodedRecord& record, std::string_view label) {
  const Value* v = value_of(record, label);
  return v == nullptr ? "" : v->text;
}

// The calendar decides how balances are read, through the fiscal year's first period and the first
// income account, so the report stops here when there is none.
ClientCalendar calendar_of(const std::string& directory) {
  const auto calendar = read_calendar(find_in(directory, "CLIENT"));
  if (!calendar) throw std::runtime_error("no readable client settings in " + directory);
  return *calendar;
}

// An account's balance as the books stand: its latest history entry (none for an
// income-statement account in the first period of a fiscal year) and the
// period's debits, credits and adjustments.
double book_balance(const ClientCalendar& calendar, const AccountRecord& account) {
  // The calendar must belong to the same directory as the account, since it decides whether the
  // year has just begun. With history[0] at 1000 and current amounts of 200, -50 and 10 the
  // balance is 1160; for an income-statement account in the year's first period it is 160, because
  // history[0] then still holds last year's total.
  const bool fresh = first_period_of_year(calendar) &&
                     !is_balance_sheet_account(account.number, calendar.first_income_account);
  double balance = fresh ? 0.0 : account.history[0];
  for (double amount : account.current) balance += amount;
  return balance;
}

// The first `limit` records of a file of records of `length` bytes, in file order,
// through their codec; a short last record is filled with zeros.
template <typename Decode>
auto decode_each(const std::vector<std::uint8_t>& bytes, std::size_t length, Decode decode,
                 std::size_t limit = SIZE_MAX) {
  // The decltype is never evaluated; it only names the record type that the codec returns.
  std::vector<decltype(decode(bytes))> records;
  // The length must be above zero, as it is what moves start forward. With 250 bytes and a length
  // of 100 the records start at 0, 100 and 200, and the last one takes the remaining 50 bytes,
  // which record_copy brings up to full length.
  for (std::size_t start = 0; start < bytes.size() && records.size() < limit; start += length) {
    const auto record = std::span(bytes).subspan(start, std::min(length, bytes.size() - start));
    records.push_back(decode(record_copy(record, length)));
  }
  return records;
}

// The accounts of a chart, in file order, through the account codec.
std::vector<AccountRecord> read_accounts(const std::string& directory) {
  const std::string path = find_in(directory, "GLCOA");
  if (path.empty()) throw std::runtime_error("no GLCOA in " + directory);
  return decode_each(read_bytes(path), account::kLength, account::decode);
}

// The journal's valid lines, through the journal and control codecs: records 1
// to the control record's entry count (none without a journal).
std::vector<JournalLine> read_journal(const std::string& directory) {
  const std::string journal = find_in(directory, "GLTRAN");
  const std::string control = find_in(directory, "GLTRAN.CTL");
  if (journal.empty() || control.empty()) return {};
  const int count = journal_entry_count(control);
  // A count of zero or less ends here, before the cast below would turn a negative number into a
  // huge limit and let every record through.
  if (count <= 0) return {};
  return decode_each(read_bytes(journal), journal::kLength, journal::decode,
                     static_cast<std::size_t>(count));
}

// Adds one line for each group, in the order given. The file's label comes from the before side,
// because the after side may be an absent file with no name.
void read_payroll(CloseReport& report, const DecodedFile& before, const DecodedFile& after,
                  const std::vector<std::string>& groups) {
  // Sums a group over all records of a file, so the report compares totals for the file and not
  // single people. A file without records totals zero.
  auto total = [](const DecodedFile& file, const std::string& group) {
    double sum = 0;
    for (const auto& r : file.records) {
      for (const Value* v : group_of(r, group)) sum += amount_of(v);
    }
    return sum;
  };
  for (const auto& group : groups) {
    report.payroll.push_back({before.name, group, total(before, group), total(after, group)});
  }
}

// Half a cent is the threshold because amounts are doubles: sums that should agree can differ by
// tiny fractions. A change from 100.00 to 100.004 does not count as moved, one to 100.01 does.
bool moved(const TrialBalanceLine& line) {
  return std::fabs(line.after - line.before) >= 0.005;
}

std::string money(double value) {
  return show_money(std::fabs(value) < 0.005 ? 0.0 : value);
}

// Makes text fit for HTML and SVG, both between tags and inside double-quoted attributes. It goes
// through the input once, character by character, so the ampersands it writes itself are not
// escaped again. Single quotes pass unchanged, so the result does not belong in a single-quoted
// attribute.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The sign is put into words and the amount is shown positive: 500 is a profit of 500, -500 a loss
// of 500. A result of zero reads as a profit.
std::string result_words(double result) {
  return result >= 0 ? fmt::format("a profit of {}", money(result))
                     : fmt::format("a loss of {}", money(-result));
}

// The sections as title, lead text and table, so that the text and the page say
// the same.
struct Section {
  std::string title;
  std::vector<std::string> lead;
  std::vector<Column> columns;
  Rows rows;
};

// The cells follow the order of kJournalColumns; a change to one needs the same change in the
// other. The text fields are trimmed on the right because the records hold them padded.
Rows journal_rows(const std::vector<JournalLine>& lines) {
  Rows rows;
  for (const auto& l : lines) {
    rows.push_back({trim_right(l.code), show_date(trim_right(l.date)), trim_right(l.reference),
                    trim_right(l.description), trim_right(l.account), money(l.amount)});
  }
  return rows;
}

// The true on the amount sets its column to the right, in the text table as well as on the page.
const std::vector<Column> kJournalColumns{{"code"},        {"date"},    {"reference"},
                                          {"description"}, {"account"}, {"amount", true}};

// Builds the blocks in the order in which they are printed. The text here is plain and unescaped;
// report_html escapes it when it writes the page.
std::vector<Section> sections(const CloseReport& r) {
  std::vector<Section> out;
  {
    Section s{"Processing date", {}, {}, {}};
    s.lead.push_back(fmt::format("{} -> {} (new processing date)", show_date(r.processing_before),
                                 show_date(r.processing_after)));
    // A period_closed of 0 means that the period could not be told, so the sentence then gives
    // only the number of periods: "Period 3 of 12 closed" becomes "A period of 12 closed".
    std::string period = r.period_closed > 0
                             ? fmt::format("Period {} of {} closed", r.period_closed, r.periods)
                             : fmt::format("A period of {} closed", r.periods);
    s.lead.push_back(period + fmt::format("; fiscal year-end date {} -> {}.",
                                          show_date(r.fiscal_year_end_before),
                                          show_date(r.fiscal_year_end_after)));
    out.push_back(std::move(s));
  }
  {
    Section s{"Trial balance", {}, {}, {}};
    s.lead.push_back(fmt::format(
        "Balances as the books stand: before the close at {}, after it at {} (the new period's "
        "carried entries included).",
        show_date(r.processing_before), show_date(r.processing_after)));
    if (r.new_fiscal_year) {
      s.lead.push_back(
          "The new fiscal year has begun: income-statement accounts start from zero; their "
          "year totals stay in the balance history.");
    }
    if (r.accounts_left_out > 0) {
      s.lead.push_back(fmt::format("{} not R-marked left out (the close does not change them).",
                                   r.accounts_left_out == 1
                                       ? std::string("1 account")
                                       : fmt::format("{} accounts", r.accounts_left_out)));
    }
    s.columns = {{"account"}, {"description"}, {"before", true}, {"after", true}, {"change", true}};
    // The totals add up the unrounded balances, not the cells as printed. Only the listed accounts
    // count towards them, so accounts left out can keep a total from coming to zero.
    double before = 0, after = 0;
    for (const auto& line : r.trial_balance) {
      s.rows.push_back({line.number, line.description, money(line.before), money(line.after),
                        moved(line) ? money(line.after - line.before) : ""});
      before += line.before;
      after += line.after;
    }
    s.rows.push_back({"", "total", money(before), money(after), ""});
    out.push_back(std::move(s));
  }
  {
    Section s{"Year-end close", {}, {}, {}};
    if (r.year_end) {
      const YearEndClose& y = *r.year_end;
      // Credit balances are negative, so a profit makes the capital account's balance fall: from
      // -1000 to -1500 the difference before - after is 500, a profit of 500.
      s.lead.push_back(fmt::format("The year's result, {}, was closed into {} {}: {} -> {}.",
                                   result_words(y.before - y.after), y.account, y.description,
                                   money(y.before), money(y.after)));
    } else {
      s.lead.push_back("Not a year end: no result was closed into the capital account.");
    }
    out.push_back(std::move(s));
  }
  // Shared by the four journal lists, which differ only in title, lead line and entries. It
  // appends to out, so the order of the calls below is the order of the sections.
  auto journal_section = [&](const std::string& title, const std::string& lead,
                             const std::vector<JournalLine>& lines) {
    Section s{title, {lead}, kJournalColumns, journal_rows(lines)};
    // Without entries only the lead line with its count of 0 is printed, not a table of bare
    // headings.
    if (lines.empty()) s.columns.clear();
    out.push_back(std::move(s));
  };
  journal_section(
      "Entries carried",
      fmt::format("{} recurring entries carried into the new period (journal: {} entries before, "
                  "{} after).",
                  r.carried.size(), r.entries_before, r.entries_after),
      r.carried);
  journal_section(
      "Entries reversed",
      fmt::format("{} reversing entries carried as their reversal (REVX).", r.reversed.size()),
      r.reversed);
  journal_section(
      "Prior-period adjustments",
      fmt::format("{} adjustments spread into the periods they belong to.", r.adjustments.size()),
      r.adjustments);
  journal_section(
      "Entries dropped",
      fmt::format("{} entries of the closed period removed from the journal.", r.dropped.size()),
      r.dropped);
  {
    Section s{"Payroll", {}, {}, {}};
    if (r.payroll.empty()) s.lead.push_back("No employee or payee files.");
    s.columns = {{"file"}, {"amounts"}, {"before", true}, {"after", true}, {""}};
    for (const auto& p : r.payroll) {
      // Marks a total that was there before and is zero now, with the same half-cent limit as the
      // balances. A total of 1200 that becomes 0 is "cleared"; one that was 0 all along gets no
      // mark, since the close had nothing to clear.
      const bool cleared = std::fabs(p.before) >= 0.005 && std::fabs(p.after) < 0.005;
      s.rows.push_back(
          {p.file, p.group, money(p.before), money(p.after), cleared ? "cleared" : ""});
    }
    if (s.rows.empty()) s.columns.clear();
    out.push_back(std::move(s));
  }
  {
    Section s{"Employees removed", {}, {}, {}};
    if (r.removed_employees.empty()) {
      s.lead.push_back("No employee was removed.");
    } else {
      s.lead.push_back(fmt::format("{} terminated before the new period removed.",
                                   r.removed_employees.size() == 1
                                       ? std::string("1 employee")
                                       : fmt::format("{} employees", r.removed_employees.size())));
      s.columns = {{"key"}, {"name"}, {"termination date"}};
      for (const auto& e : r.removed_employees) {
        s.rows.push_back({e.key, e.name, show_date(e.termination_date)});
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

// The pointers refer to lines inside the report's own trial_balance, so they hold only while the
// report exists and that vector is not changed. Both charts use them within one call.
std::vector<const TrialBalanceLine*> moved_lines(const CloseReport& r) {
  std::vector<const TrialBalanceLine*> lines;
  for (const auto& line : r.trial_balance) {
    if (moved(line)) lines.push_back(&line);
  }
  return lines;
}

// Draws two bars for each moved account, before and after, all to one scale so that accounts can
// be compared with each other.
std::string text_chart(const CloseReport& r) {
  const auto lines = moved_lines(r);
  std::string out = "\nBalances that moved\n-------------------\n";
  if (lines.empty()) return out + "None.\n";
  // The largest amount on either side sets the scale. It cannot be zero here: the list is not
  // empty, and a line that moved by half a cent or more has at least one balance that is not zero.
  double largest = 0;
  for (const auto* l : lines)
    largest = std::max({largest, std::fabs(l->before), std::fabs(l->after)});
  // The largest balance gets 40 characters and the others their share: with a largest of 2000,
  // -500 gives ten minus signs. A balance too small for one character still gets one, so that it
  // differs from an exact zero, which has no bar.
  auto bar = [&](double value) {
    const auto width = static_cast<std::size_t>(std::lround(std::fabs(value) / largest * 40));
    return std::string(std::max<std::size_t>(width, value == 0 ? 0 : 1), value < 0 ? '-' : '+');
  };
  Rows rows;
  for (const auto* l : lines) {
    rows.push_back({l->number + " " + l->description, "before", money(l->before), bar(l->before)});
    rows.push_back({"", "after", money(l->after), bar(l->after)});
  }
  out += "(+ debit, - credit balance)\n";
  return out + render_table({{"account"}, {""}, {"balance", true}, {""}}, rows);
}

// The same lines and scale as text_chart, drawn as inline SVG around a vertical zero line, with
// credits to the left and debits to the right. Colours and sizes are written into the elements, so
// the drawing needs nothing from the page's style sheet.
std::string svg_chart(const CloseReport& r) {
  const auto lines = moved_lines(r);
  if (lines.empty()) return "<p>None.</p>\n";
  double largest = 0;
  for (const auto* l : lines)
    largest = std::max({largest, std::fabs(l->before), std::fabs(l->after)});
  // Account names, room for the amount written beside a credit bar, the credit
  // half, the debit half and room for the amount beside a debit bar.
  const int label_width = 240, amount_width = 90, half = 220, row = 44;
  // The zero line falls at 240 + 90 + 220 = 550 and the full width is 550 + 220 + 90 = 860. Each
  // account takes 44 units of height, and the extra 30 at the bottom hold the legend, so two
  // accounts give a height of 118.
  const int zero = label_width + amount_width + half;
  const int width = zero + half + amount_width;
  const int height = row * static_cast<int>(lines.size()) + 30;
  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" role=\"img\" "
      "aria-label=\"balances before and after the close\">\n",
      width, height);
  svg += fmt::format("<line x1=\"{0}\" y1=\"0\" x2=\"{0}\" y2=\"{1}\" stroke=\"#444\"/>\n", zero,
                     height - 24);
  int y = 4;
  for (const auto* l : lines) {
    svg += fmt::format("<text x=\"0\" y=\"{}\" font-size=\"13\">{} {}</text>\n", y + 22,
                       escape(l->number), escape(l->description));
    int bar_y = y;
    // Before comes first, in grey, and after second, in blue. The legend at the end repeats these
    // two colours, so they must be changed together. Two bars of 16 set 18 apart take 34 of the
    // row's 44 units, which leaves a gap to the next account.
    for (const auto& [value, colour] :
         {std::pair{l->before, "#b0b7c3"}, std::pair{l->after, "#2f5d9e"}}) {
      const int length = static_cast<int>(std::lround(std::fabs(value) / largest * half));
      // A rectangle is drawn from its left edge, so a credit bar has to start its own length to
      // the left of zero. With a largest of 2000, -500 has length 55 and runs from 495 to 550; 500
      // starts at 550.
      const int x = value < 0 ? zero - length : zero;
      svg += fmt::format(
          "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"16\" "
          "fill=\"{}\"><title>{}</title></rect>\n",
          x, bar_y, std::max(length, 1), colour, money(value));
      // The amount stands 4 units beyond the bar's outer end. For a credit it is anchored at its
      // end, so that it grows leftwards into the room kept for it and not over the bar.
      const int text_x = value < 0 ? x - 4 : x + length + 4;
      svg += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"11\" text-anchor=\"{}\">{}</text>\n",
                         text_x, bar_y + 12, value < 0 ? "end" : "start", money(value));
      bar_y += 18;
    }
    y += row;
  }
  // The legend is placed from the bottom edge, below the zero line, which stops 24 units above
  // that edge; it therefore stays under the last row however many accounts there are.
  svg += fmt::format(
      "<rect x=\"{0}\" y=\"{1}\" width=\"12\" height=\"12\" fill=\"#b0b7c3\"/>"
      "<text x=\"{2}\" y=\"{3}\" font-size=\"12\">before</text>"
      "<rect x=\"{4}\" y=\"{1}\" width=\"12\" height=\"12\" fill=\"#2f5d9e\"/>"
      "<text x=\"{5}\" y=\"{3}\" font-size=\"12\">after (credits to the left of the line, debits "
      "to the right)</text>\n",
      label_width, height - 16, label_width + 16, height - 6, label_width + 70, label_width + 86);
  return svg + "</svg>\n";
}

}  // namespace

// Values from the before side use old_calendar and those from the after side new_calendar; mixing
// them would start income-statement accounts from zero on the wrong side of a year end.
CloseReport read_close_report(const std::string& before, const std::string& after) {
  CloseReport report;
  const ClientCalendar old_calendar = calendar_of(before);
  const ClientCalendar new_calendar = calendar_of(after);
  const DecodedFile old_client = decode_required(before, "CLIENT");
  const DecodedFile new_client = decode_required(after, "CLIENT");
  // The directory's own name serves as the client code. A path with a trailing slash has an empty
  // filename, so "books/ABC/" takes the name from its parent path and gives "ABC", as "books/ABC"
  // does.
  report.code = std::filesystem::path(after).filename().string();
  if (report.code.empty())
    report.code = std::filesystem::path(after).parent_path().filename().string();
  report.name = text_of(new_client.records[0], "name");
  report.processing_before = old_calendar.processing_date;
  report.processing_after = new_calendar.processing_date;
  report.fiscal_year_end_before = text_of(old_client.records[0], "fiscal year-end date");
  report.fiscal_year_end_after = text_of(new_client.records[0], "fiscal year-end date");
  report.periods = old_calendar.periods;
  report.period_closed = current_period(old_calendar);
  report.new_fiscal_year = first_period_of_year(new_calendar);

  const auto old_chart = read_accounts(before);
  const auto new_chart = read_accounts(after);
  // Looks up the accounts after the close by trimmed number, so padding does not keep two equal
  // numbers apart. The map points into new_chart, which must stay unchanged while the map is used.
  // If a number occurs twice, emplace keeps the first.
  std::map<std::string, const AccountRecord*> new_accounts;
  for (const auto& a : new_chart) new_accounts.emplace(trim(a.number), &a);
  const std::string capital = trim(old_calendar.capital_account);
  for (const auto& a : old_chart) {
    const auto it = new_accounts.find(trim(a.number));
    // A line needs a balance from both sides, so an account with no match after the close is
    // skipped and counted together with those that are not R-marked. The test also keeps the code
    // below from using an iterator at the end of the map.
    if (!is_r_marked(a.type_codes) || it == new_accounts.end()) {
      ++report.accounts_left_out;
      continue;
    }
    const std::string description = trim_right(a.description);
    report.trial_balance.push_back({trim(a.number), description, book_balance(old_calendar, a),
                                    book_balance(new_calendar, *it->second)});
    // The year-end close: the capital account's balance with the period's amounts
    // against its entry for the closed period after the close.
    if (trim(a.number) == capital && report.period_closed == old_calendar.periods) {
      report.year_end =
          YearEndClose{capital, description, book_balance(old_calendar, a), it->second->history[0]};
    }
  }

  const auto old_lines = read_journal(before);
  const auto new_lines = read_journal(after);
  report.entries_before = old_lines.size();
  report.entries_after = new_lines.size();
  // The new journal shows what the close carried over: entries coded REVX are the reversals, and
  // all others count as carried. Codes are compared trimmed and in capitals.
  for (const auto& line : new_lines) {
    (ascii_upper(trim(line.code)) == "REVX" ? report.reversed : report.carried).push_back(line);
  }
  // The old journal shows what did not stay as it was. PADJ entries go to the adjustments; REVJ
  // and RECJ entries are in neither list, since what became of them is read from the new journal
  // above; the rest were dropped.
  for (const auto& line : old_lines) {
    const std::string code = ascii_upper(trim(line.code));
    if (code == "PADJ") {
      report.adjustments.push_back(line);
    } else if (code != "REVJ" && code != "RECJ") {
      report.dropped.push_back(line);
    }
  }

  const DecodedFile old_employees = decode_optional(before, "EMPLOYEE.FIL");
  const DecodedFile new_employees = decode_optional(after, "EMPLOYEE.FIL");
  if (!old_employees.name.empty()) {
    read_payroll(report, old_employees, new_employees,
                 {"current", "quarter to date", "year to date"});
    // An employee counts as removed when no record after the close has the same trimmed key. The
    // name and termination date come from the old record, the only one there is.
    for (const auto& r : old_employees.records) {
      const bool kept =
          std::any_of(new_employees.records.begin(), new_employees.records.end(),
                      [&](const DecodedRecord& n) { return trim(n.key) == trim(r.key); });
      if (!kept) {
        report.removed_employees.push_back(
            {trim(r.key), text_of(r, "name"), text_of(r, "termination date")});
      }
    }
  }
  const DecodedFile old_payees = decode_optional(before, "PAYEE.FIL");
  const DecodedFile new_payees = decode_optional(after, "PAYEE.FIL");
  // Payees are totalled for two groups, without the quarter to date that employees have.
  if (!old_payees.name.empty())
    read_payroll(report, old_payees, new_payees, {"current", "year to date"});
  return report;
}

std::string report_text(const CloseReport& report) {
  std::string out = fmt::format("Period-end close of {} {}\n", report.code, report.name);
  // The underline is as long as the heading without its line break, hence the - 1. The length is
  // taken before the underline is appended.
  out += std::string(out.size() - 1, '=') + "\n";
  for (const Section& s : sections(report)) {
    out += "\n" + s.title + "\n" + std::string(s.title.size(), '-') + "\n";
    for (const auto& lead : s.lead) out += lead + "\n";
    if (!s.columns.empty()) out += render_table(s.columns, s.rows);
  }
  return out + text_chart(report);
}

// The style sheet and the chart are written into the page itself, so it can be opened or passed on
// as a single file. Titles, lead lines, headings and cells all go through escape, as names and
// descriptions come from the client's records.
std::string report_html(const CloseReport& report) {
  const std::string title = fmt::format("Period-end close of {} {}", report.code, report.name);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      escape(title) +
      "</title>\n<style>\n"
      "body{font-family:sans-serif;margin:2em;color:#222}\n"
      "table{border-collapse:collapse;margin:0.5em 0 1.5em}\n"
      "th,td{padding:0.2em 0.8em;border-bottom:1px solid #ddd;text-align:left}\n"
      "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}\n"
      "tr:last-child td{border-bottom:none}\n"
      "h2{margin-top:1.5em;font-size:1.2em}\n"
      "</style>\n</head>\n<body>\n<h1>" +
      escape(title) + "</h1>\n";
  for (const Section& s : sections(report)) {
    out += "<h2>" + escape(s.title) + "</h2>\n";
    for (const auto& lead : s.lead) out += "<p>" + escape(lead) + "</p>\n";
    if (s.columns.empty()) continue;
    out += "<table>\n<tr>";
    for (const auto& c : s.columns) {
      out += fmt::format("<th{}>{}</th>", c.right ? " class=\"n\"" : "", escape(c.title));
    }
    out += "</tr>\n";
    for (const auto& row : s.rows) {
      out += "<tr>";
      // Goes by the columns and not by the row's cells, so a short row is filled with empty cells
      // and the table keeps its shape.
      for (std::size_t i = 0; i < s.columns.size(); ++i) {
        out += fmt::format("<td{}>{}</td>", s.columns[i].right ? " class=\"n\"" : "",
                           escape(i < row.size() ? row[i] : ""));
      }
      out += "</tr>\n";
    }
    out += "</table>\n";
  }
  // The chart is already markup and is added as it is; svg_chart has escaped the account numbers
  // and descriptions in it.
  out += "<h2>Balances that moved</h2>\n" + svg_chart(report);
  return out + "</body>\n</html>\n";
}

}  // namespace tq::data
