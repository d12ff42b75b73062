/*
 * Turns a parsed ClientSource into a directory of binary record files named after the client's
 * code. build_client creates the directory first, then runs the writers one after another. For the
 * tables, a converter turns a row into a key and an encoded record, and write_indexed puts the two
 * into a record file and its index side by side. Input that can't be used ends the build with a
 * SourceError, and files finished before that point stay on disk.
 */
#include "tqdata/client_builder.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "records/account_record.h"
#include "records/cash_flow_record.h"
#include "records/client_record.h"
#include "records/employee_record.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "records/packed_amount.h"
#include "records/payee_record.h"

namespace fs = std::filesystem;

namespace tq::data {

namespace {

using Record = std::vector<std::uint8_t>;

// A source row's amounts in a record's run: zero amounts after the last one given.
template <std::size_t N>
std::array<double, N> amounts(const std::vector<double>& values) {
  std::array<double, N> run{};
  // The smaller of the two sizes bounds the copy, so a short list isn't read past its end and a
  // long one can't overrun the array. With N = 14 and three values given, entries 4 to 14 stay
  // zero.
  std::copy_n(values.begin(), std::min(values.size(), N), run.begin());
  return run;
}

// Opening empties an existing file, and records are appended with nothing between them, so a
// record's place depends only on the lengths of those before it. The file closes when the writer
// goes out of scope.
class FileWriter {
 public:
  explicit FileWriter(const fs::path& path) : out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw SourceError("cannot write " + path.string());
  }
  void add(const Record& rec) {
    out_.write(reinterpret_cast<const char*>(rec.data()), static_cast<std::streamsize>(rec.size()));
  }

 private:
  std::ofstream out_;
};

Record index_record(const std::string& key, int record_number) {
  return index_entry::encode({key, static_cast<std::int16_t>(record_number)});
}

// Blank text takes the fallback, so a setting left out and one written with no value give the same
// number.
int number_of(const std::string& text, int fallback) {
  try {
    return text.empty() ? fallback : std::stoi(text);
  } catch (const std::exception&) {
    // std::stoi throws one type for text without a number and another for one too large for int;
    // both become SourceError here.
    throw SourceError("not a number: \"" + text + "\"");
  }
}

void write_client_file(const ClientSource& c, const fs::path& dir) {
  // The fields the close carries without reading them are set in the record the
  // codec fills in: a new client file is blank where nothing is given.
  Record carried(client1::kLength, ' ');
  // Address and city have no member in ClientRecord1, so they must be in the carried buffer before
  // client1::encode receives it.
  put_text(carried, client1::kCarriedText35, c.setting("address"));
  put_text(carried, client1::kCarriedText70, c.setting("city"));
  const ClientRecord1 one{c.setting("name"), c.setting("fiscal year-end date"),
                          c.setting("processing date"),
                          static_cast<std::int16_t>(number_of(c.setting("fiscal year-end"), 1231)),
                          c.setting("first income account")};
  const ClientRecord2 two{c.setting("ytd detail"), c.setting("capital account"),
                          static_cast<std::uint8_t>(number_of(c.setting("periods"), 12))};
  FileWriter out(dir / "CLIENT");
  // Both client records share one file, and their order is part of its layout: the second starts
  // right where the first ends.
  out.add(client1::encode(one, carried));
  out.add(client2::encode(two, Record(client2::kLength, ' ')));
}

// Writes the entries and, from the same pass, their control record: rows of 100 and -40 add 60 to
// the balance and give an entry count of 2. An empty journal still produces both files.
void write_journal(const ClientSource& c, const fs::path& dir) {
  FileWriter journal_file(dir / "GLTRAN");
  JournalControl totals;
  for (const JournalRow& row : c.journal) {
    journal_file.add(journal::encode(
        {row.code, row.date, row.reference, row.description, row.account, row.amount}));
    totals.balance += row.amount;
  }
  totals.entry_count = static_cast<std::int16_t>(c.journal.size());
  // The flags need their full width before the loop below, which overwrites single characters by
  // position. Positions not named stay blank.
  totals.report_flags = std::string(control::kReportFlags.width, ' ');
  std::istringstream printed(c.setting("printed reports"));
  for (std::string word; printed >> word;) {
    const int position = number_of(word, 0);
    // Guards the index below: positions count from 1, the string from 0. "3 7" marks characters 2
    // and 6, and naming a position twice changes nothing more.
    if (position < 1 || position > static_cast<int>(control::kReportFlags.width)) {
      throw SourceError("report position out of 1..25: " + word);
    }
    totals.report_flags[static_cast<std::size_t>(position - 1)] = 'P';
  }
  totals.kept_number = static_cast<float>(number_of(c.setting("kept number"), 0));
  FileWriter(dir / "GLTRAN.CTL").add(control::encode(totals));
}

// A record file and its index: one record per row, numbered from 1 in the order
// given, and one index entry per record.
template <typename Row, typename Encode>
void write_indexed(const fs::path& dir, const char* records_name, const char* index_name,
                   const std::vector<Row>& rows, const Encode& encode) {
  // Both files are opened before the loop, so a table without rows still yields an empty record
  // file and an empty index.
  FileWriter records(dir / records_name);
  FileWriter index(dir / index_name);
  int number = 0;
  for (const Row& row : rows) {
    const auto [key, rec] = encode(row);
    records.add(rec);
    // Raised before use, so the first row gets 1. Rows that share a key each keep their own entry
    // and number.
    index.add(index_record(key, ++number));
  }
}

std::pair<std::string, Record> account_record(const AccountRow& row) {
  // AccountRecord takes this run as already encoded bytes in a string. Building the string from
  // iterators keeps zero bytes that a C string would end at.
  const auto prior_year = encode_run(amounts<account::kPriorYear.count>(row.prior_year));
  const AccountRecord account{row.number,
                              row.description,
                              row.type_codes,
                              {row.debits, row.credits, row.adjustments},
                              amounts<account::kHistory.count>(row.history),
                              std::string(prior_year.begin(), prior_year.end())};
  return {row.number, account::encode(account)};
}

std::pair<std::string, Record> cash_flow_record(const CashFlowRow& row) {
  const CashFlowRecord line{row.number,
                            row.description,
                            row.type_codes,
                            {row.current1, row.current2, row.current3},
                            amounts<cash_flow::kHistory.count>(row.history)};
  return {row.number, cash_flow::encode(line)};
}

std::pair<std::string, Record> employee_record(const EmployeeRow& row) {
  // Key, name and the single amounts are carried by the close: set in the record
  // that the codec fills with the amounts it owns.
  Record carried(employee::kLength, ' ');
  put_text(carried, employee::kKey, row.key);
  put_text(carried, employee::kText6, row.name);
  // put_amounts works on runs, so a single amount is passed as an array of one.
  put_amounts(carried, employee::kCurrentSingle, std::array{row.current_single});
  put_amounts(carried, employee::kQuarterSingle, std::array{row.quarter_single});
  put_amounts(carried, employee::kYearSingle, std::array{row.year_single});
  const EmployeeRecord employee{
      row.termination_date, amounts<employee::kCurrent.count>(row.current),
      amounts<employee::kQuarter.count>(row.quarter), amounts<employee::kYear.count>(row.year)};
  // The same row.key goes into the record and out to the index, which ties the two together.
  return {row.key, employee::encode(employee, carried)};
}

std::pair<std::string, Record> payee_record(const PayeeRow& row) {
  Record carried(payee::kLength, ' ');
  put_text(carried, payee::kKey, row.key);
  put_text(carried, payee::kText6, row.name);
  const PayeeRecord payee{amounts<payee::kCurrent.count>(row.current),
                          amounts<payee::kYear.count>(row.year)};
  return {row.key, payee::encode(payee, carried)};
}

}  // namespace

std::string build_client(const ClientSource& client, const std::string& directory) {
  const fs::path dir = fs::path(directory) / client.code;
  // An existing directory is accepted, which allows a refill. This has to come first because
  // opening an output file doesn't create its parent directory.
  fs::create_directories(dir);
  write_client_file(client, dir);
  write_journal(client, dir);
  write_indexed(dir, "GLCOA", "COA.NDX", client.accounts, account_record);
  write_indexed(dir, "TQCIP", "CIP.NDX", client.cash_flow, cash_flow_record);
  // Unlike the accounts and cash flow tables, employees and payees get files only when there are
  // rows.
  if (!client.employees.empty()) {
    write_indexed(dir, "EMPLOYEE.FIL", "EMPLOYEE.IDX", client.employees, employee_record);
  }
  if (!client.payees.empty()) {
    write_indexed(dir, "PAYEE.FIL", "PAYEE.IDX", client.payees, payee_record);
  }
  // A count of 3 writes entries GP1, GP2 and GP3 numbered 1 to 3, with no record file beside them.
  // Zero, a negative count or no setting writes nothing.
  const int gross_profit = number_of(client.setting("gross profit entries"), 0);
  if (gross_profit > 0) {
    FileWriter index(dir / "tqgpa.idx");
    for (int i = 1; i <= gross_profit; ++i) index.add(index_record("GP" + std::to_string(i), i));
  }
  // Written last, so an extra file with the name of one built above replaces it. Binary mode keeps
  // the line ends exactly as the source parser made them.
  for (const ExtraFile& file : client.files) {
    std::ofstream out(dir / file.name, std::ios::binary | std::ios::trunc);
    out << file.content;
  }
  return dir.string();
}

}  // namespace tq::data
