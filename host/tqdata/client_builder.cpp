/*
 * Writes a parsed ClientSource to disk as fixed-length binary records. build_client makes the
 * directory and calls one writer per group of files; row data goes through an encode function that
 * returns a key and a record, and write_indexed stores the record in one file and the key with its
 * number in another. Offsets and lengths come mostly from the record layouts, and amounts are
 * packed through put_run. Bad numbers and files that cannot be opened for records end the build
 * with a SourceError.
 */
#include "host/tqdata/client_builder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "records/fields.h"
#include "records/packed_amount.h"
#include "records/record_layouts.h"

namespace fs = std::filesystem;

namespace tq::data {

namespace {

using Record = std::vector<std::uint8_t>;

// Fits the values to exactly count entries before packing them: a short list is filled up with
// zeros and a longer one is cut. A history of 3 values written with count 14 thus gets 11 zero
// amounts, so no old or filler byte remains inside the run.
void put_run(Record& rec, std::size_t offset, const std::vector<double>& values,
             std::size_t count) {
  std::vector<double> run(values);
  run.resize(count, 0.0);
  const auto bytes = encode_run(run);
  std::copy(bytes.begin(), bytes.end(), rec.begin() + static_cast<std::ptrdiff_t>(offset));
}

class FileWriter {
 public:
  // Opening truncates, so a rebuild starts each file from nothing. Binary mode matters because a
  // record may hold the byte 0x0A, which text mode on Windows would expand and so shift everything
  // after it.
  explicit FileWriter(const fs::path& path) : out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw SourceError("cannot write " + path.string());
  }
  void add(const Record& rec) {
    out_.write(reinterpret_cast<const char*>(rec.data()), static_cast<std::streamsize>(rec.size()));
  }

 private:
  std::ofstream out_;
};

// Pairs a key with the number of its record, counted from 1; the decoder in record_files.cpp reads
// 0 as an entry not in use. Inside the body index_entry:: means the layout's namespace, because a
// name before :: is never looked up as a function.
Record index_entry(const std::string& key, int record_number) {
  Record rec(index_entry::kLength, 0);
  put_text(rec, index_entry::kKey, 6, key);
  put_i16(rec, index_entry::kRecordNumber, static_cast<std::int16_t>(record_number));
  return rec;
}

// Empty text covers both a setting left out and one given without a value; both take the fallback.
// The errors of std::stoi, for no digits or a value out of range, become a SourceError that quotes
// the text.
int number_of(const std::string& text, int fallback) {
  try {
    return text.empty() ? fallback : std::stoi(text);
  } catch (const std::exception&) {
    throw SourceError("not a number: \"" + text + "\"");
  }
}

// CLIENT holds two records of equal length but different layout, and readers tell them apart by
// position alone, so one must be added before two. Both start out as blanks, which is what bytes
// without a setting keep.
void write_client_file(const ClientSource& c, const fs::path& dir) {
  Record one(client1::kLength, ' ');
  put_text(one, client1::kName, 35, c.setting("name"));
  put_text(one, 35, 35, c.setting("address"));
  put_text(one, 70, 35, c.setting("city"));
  put_text(one, client1::kFiscalYearEndDate, 6, c.setting("fiscal year-end date"));
  put_text(one, client1::kProcessingDate, 6, c.setting("processing date"));
  put_i16(one, client1::kFiscalYearEnd,
          static_cast<std::int16_t>(number_of(c.setting("fiscal year-end"), 1231)));
  put_text(one, client1::kFirstIncomeAccount, 6, c.setting("first income account"));
  Record two(client1::kLength, ' ');
  put_text(two, client2::kYtdDetailCode, 1, c.setting("ytd detail"));
  put_text(two, client2::kCapitalAccount, 6, c.setting("capital account"));
  two[client2::kPeriodsPerYear] = static_cast<std::uint8_t>(number_of(c.setting("periods"), 12));
  FileWriter out(dir / "CLIENT");
  out.add(one);
  out.add(two);
}

void write_journal(const ClientSource& c, const fs::path& dir) {
  FileWriter journal_file(dir / "GLTRAN");
  double balance = 0;
  for (const JournalRow& row : c.journal) {
    Record rec(journal::kLength, 0);
    put_text(rec, journal::kCode, 4, row.code);
    put_text(rec, journal::kDate, 6, row.date);
    put_text(rec, journal::kReference, 5, row.reference);
    put_text(rec, journal::kDescription, 25, row.description);
    put_text(rec, journal::kAccount, 6, row.account);
    put_f64(rec, journal::kAmount, row.amount);
    journal_file.add(rec);
    balance += row.amount;
  }
  Record control_rec(control::kLength, 0);
  put_i16(control_rec, control::kEntryCount, static_cast<std::int16_t>(c.journal.size()));
  put_f64(control_rec, control::kBalance, balance);
  std::string flags(25, ' ');
  // The setting lists report positions separated by blanks, counted from 1. Example: "3 7" puts P
  // at string indexes 2 and 6 and leaves the other 23 flags blank; a repeated position changes
  // nothing.
  std::istringstream printed(c.setting("printed reports"));
  for (std::string word; printed >> word;) {
    const int position = number_of(word, 0);
    if (position < 1 || position > 25) throw SourceError("report position out of 1..25: " + word);
    flags[static_cast<std::size_t>(position - 1)] = 'P';
  }
  put_text(control_rec, control::kReportFlags, 25, flags);
  put_f32(control_rec, control::kKeptNumber,
          static_cast<float>(number_of(c.setting("kept number"), 0)));
  // The temporary writer closes the file at the end of this statement.
  FileWriter(dir / "GLTRAN.CTL").add(control_rec);
}

// A record file and its index: one record per row, numbered from 1 in the order
// given, and one index entry per record.
template <typename Row, typename Encode>
void write_indexed(const fs::path& dir, const char* records_name, const char* index_name,
                   const std::vector<Row>& rows, const Encode& encode) {
  // Both files advance together, so the number in an index entry is the position of its record.
  // Entries keep the order of the rows; nothing is sorted here.
  FileWriter records(dir / records_name);
  FileWriter index(dir / index_name);
  int number = 0;
  for (const Row& row : rows) {
    const auto [key, rec] = encode(row);
    records.add(rec);
    index.add(index_entry(key, ++number));
  }
}

// The returned key must be the same text as the number in the record, since the index finds the
// account by it. The three current amounts form one run in the order debits, credits, adjustments.
std::pair<std::string, Record> account_record(const AccountRow& row) {
  Record rec(account::kLength, 0);
  put_text(rec, account::kNumber, 6, row.number);
  put_text(rec, account::kDescription, 30, row.description);
  put_text(rec, account::kTypeCodes, account::kTypeCodesWidth, row.type_codes);
  put_run(rec, account::kCurrent, {row.debits, row.credits, row.adjustments}, 3);
  put_run(rec, account::kHistory, row.history, 14);
  put_run(rec, account::kPriorYear, row.prior_year, 13);
  return {row.number, rec};
}

std::pair<std::string, Record> cash_flow_record(const CashFlowRow& row) {
  Record rec(cash_flow::kLength, 0);
  put_text(rec, cash_flow::kNumber, 6, row.number);
  put_text(rec, cash_flow::kDescription, 30, row.description);
  put_text(rec, cash_flow::kTypeCodes, cash_flow::kTypeCodesWidth, row.type_codes);
  put_run(rec, cash_flow::kCurrent, {row.current1, row.current2, row.current3}, 3);
  put_run(rec, cash_flow::kHistory, row.history, 14);
  return {row.number, rec};
}

// The record starts as blanks, so bytes that no field below covers stay blank, while amounts that
// are missing from a list are packed as zeros.
std::pair<std::string, Record> employee_record(const EmployeeRow& row) {
  Record rec(employee::kLength, ' ');
  put_text(rec, 0, 6, row.key);
  put_text(rec, 6, 30, row.name);
  put_text(rec, employee::kTerminationDate, 6, row.termination_date);
  put_run(rec, employee::kCurrentSingle, {row.current_single}, 1);
  put_run(rec, employee::kQuarterSingle, {row.quarter_single}, 1);
  put_run(rec, employee::kYearSingle, {row.year_single}, 1);
  put_run(rec, employee::kCurrent, row.current, 9);
  put_run(rec, employee::kQuarter, row.quarter, 9);
  put_run(rec, employee::kYear, row.year, 9);
  return {row.key, rec};
}

std::pair<std::string, Record> payee_record(const PayeeRow& row) {
  Record rec(payee::kLength, ' ');
  put_text(rec, 0, 6, row.key);
  put_text(rec, 6, 30, row.name);
  put_run(rec, payee::kCurrent, row.current, 10);
  put_run(rec, payee::kYear, row.year, 10);
  return {row.key, rec};
}

}  // namespace

// Expects a code that is not empty, which parse_client_source ensures; otherwise the files would
// land in the parent directory itself.
std::string build_client(const ClientSource& client, const std::string& directory) {
  const fs::path dir = fs::path(directory) / client.code;
  // An existing directory is no error, and files in it that this run does not write stay as they
  // are.
  fs::create_directories(dir);
  write_client_file(client, dir);
  write_journal(client, dir);
  write_indexed(dir, "GLCOA", "COA.NDX", client.accounts, account_record);
  write_indexed(dir, "TQCIP", "CIP.NDX", client.cash_flow, cash_flow_record);
  // Without rows neither the record file nor its index is written, unlike the accounts and cash
  // flow, which get their files even when empty.
  if (!client.employees.empty()) {
    write_indexed(dir, "EMPLOYEE.FIL", "EMPLOYEE.IDX", client.employees, employee_record);
  }
  if (!client.payees.empty()) {
    write_indexed(dir, "PAYEE.FIL", "PAYEE.IDX", client.payees, payee_record);
  }
  // These entries get an index but no record file from this code. A setting of 3 writes the keys
  // GP1, GP2 and GP3 with the numbers 1 to 3.
  const int gross_profit = number_of(client.setting("gross profit entries"), 0);
  if (gross_profit > 0) {
    FileWriter index(dir / "tqgpa.idx");
    for (int i = 1; i <= gross_profit; ++i) index.add(index_entry("GP" + std::to_string(i), i));
  }
  // Written last, so an extra file with the name of a built one replaces it.
  for (const ExtraFile& file : client.files) {
    std::ofstream out(dir / file.name, std::ios::binary | std::ios::trunc);
    out << file.content;
  }
  return dir.string();
}

}  // namespace tq::data
