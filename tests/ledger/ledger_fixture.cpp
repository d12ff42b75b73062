/*
 * Builds the binary ledger files of a test client in a directory of its own and reads them back
 * for comparison. Free functions turn plain specs into single records, and the fixture joins these
 * into the chart, index, journal and control files. client() has to run before chart() and
 * history(), because the number of periods it stores decides how many history amounts are used.
 * roll() then takes the files through the close and shuts them. Afterwards the readers load the
 * file anew on every call, so they show what reached it and not what the context holds.
 */
#include "tests/ledger/ledger_fixture.h"

#include <algorithm>

#include "close/data_files.h"
#include "ledger/ledger_close.h"
#include "records/fields.h"
#include "records/numbers.h"
#include "records/packed_amount.h"
#include "records/record_layouts.h"

namespace tq::test {

std::vector<double> runs(std::initializer_list<std::pair<double, int>> parts) {
  std::vector<double> values;
  // Each pair is a value and how often it repeats, so {5, 2}, {0, 1} gives 5, 5, 0.
  for (const auto& [value, count] : parts) values.insert(values.end(), count, value);
  return values;
}

Bytes prior_year_pattern(std::uint8_t seed) {
  Bytes bytes(65);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The cast wraps at 256. As 37 is odd, no two of the 65 bytes are equal, so a shifted or
    // partly copied field is noticed. Seed 49 gives 49, 86, 123 and so on.
    bytes[i] = static_cast<std::uint8_t>(seed + 37 * i);  // hundredths bytes above 99 too
  }
  return bytes;
}

Bytes account_record(const AccountSpec& spec, int periods) {
  Bytes record(account::kLength, 0);
  put_text(record, account::kNumber, 6, spec.number);
  put_text(record, account::kDescription, 30, spec.description);
  put_text(record, account::kTypeCodes, account::kTypeCodesWidth, spec.type_codes);
  const double current[] = {spec.debits, spec.credits, spec.adjustments};
  const Bytes current_text = encode_run(current);
  std::copy(current_text.begin(), current_text.end(), record.begin() + account::kCurrent);
  // All 14 places are encoded whatever the calendar, which keeps the field at 70 bytes; unused
  // places hold zero.
  std::vector<double> history(14, 0.0);
  // At most periods + 1 values are taken, 13 for a 12-period client. A longer spec is cut and a
  // shorter one leaves zeros behind it.
  std::copy_n(spec.history.begin(), std::min<std::size_t>(spec.history.size(), periods + 1),
              history.begin());
  const Bytes history_text = encode_run(history);
  std::copy(history_text.begin(), history_text.end(), record.begin() + account::kHistory);
  const Bytes prior =
      prior_year_pattern(static_cast<std::uint8_t>(spec.number.empty() ? 0 : spec.number[0]));
  std::copy(prior.begin(), prior.end(), record.begin() + account::kPriorYear);
  return record;
}

Bytes index_record(const std::string& account, std::int16_t record_number) {
  // The entry starts as zeros, so bytes outside the key and the record number have a fixed value
  // in comparisons.
  Bytes entry(index_entry::kLength, 0);
  put_text(entry, index_entry::kKey, 6, account);
  put_i16(entry, index_entry::kRecordNumber, record_number);
  return entry;
}

Bytes journal_record(const LineSpec& line) {
  Bytes record(journal::kLength, 0);
  put_text(record, journal::kCode, 4, line.code);
  put_text(record, journal::kDate, 6, line.date);
  put_text(record, journal::kReference, 5, line.reference);
  put_text(record, journal::kDescription, 25, line.description);
  put_text(record, journal::kAccount, 6, line.account);
  // The amount is stored as an 8-byte floating-point number, unlike the packed five-byte amounts
  // of the chart.
  put_f64(record, journal::kAmount, line.amount);
  return record;
}

Bytes control_record(std::int16_t count, double balance, const std::string& flags,
                     float kept_number) {
  Bytes record(control::kLength, 0);
  put_i16(record, control::kEntryCount, count);
  put_f64(record, control::kBalance, balance);
  put_text(record, control::kReportFlags, 25, flags);
  put_f32(record, control::kKeptNumber, kept_number);
  return record;
}

Bytes join(const std::vector<Bytes>& records) {
  Bytes bytes;
  for (const Bytes& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

LedgerFixture::LedgerFixture() {
  dir.mkdir("ABC");
  lib.client_code = "ABC";
  // The context is prepared here, before any test opens a file through it.
  ctx.arm_trap();
}

void LedgerFixture::client(int periods_per_year, const std::string& processing_date,
                           const std::string& fiscal_year_end, int current_period,
                           int months_advanced, const std::string& new_processing_date) {
  periods = periods_per_year;
  ctx.client.periods = static_cast<std::int16_t>(periods_per_year);
  ctx.client.processing_date = processing_date;
  ctx.client.fiscal_year_end = fiscal_year_end;
  ctx.client.first_income_account = fixed_width("4000", 6);
  ctx.client.capital_account = fixed_width("3000", 6);
  const int month = std::stoi(processing_date.substr(0, 2));
  const int fiscal_month = std::stoi(fiscal_year_end.substr(0, 2));
  int year = std::stoi(processing_date.substr(4, 2));
  // Two-digit years below 80 belong to this century: 79 is 2079 and 80 is 1980.
  year += year < 80 ? 2000 : 1900;
  // From here on the year is the one in which the fiscal year ends. August 2024 with a June
  // year-end counts as 2025.
  if (month > fiscal_month) ++year;
  // The value is 2 in a leap year and 1 otherwise. Division by 4 is enough for 1980 to 2080, since
  // 2000 was a leap year.
  ctx.period.leap = static_cast<std::int16_t>(year % 4 == 0 ? 2 : 1);
  ctx.period.current_month = static_cast<std::int16_t>(month);
  // The remainder wraps December round to January: 12 gives 1, and a June year-end gives 7.
  ctx.period.first_fiscal_month = static_cast<std::int16_t>(fiscal_month % 12 + 1);
  ctx.period.current_period = static_cast<std::int16_t>(current_period);
  ctx.period.year_end = current_period == periods_per_year;
  ctx.dates.months_advanced = static_cast<std::int16_t>(months_advanced);
  ctx.dates.new_processing_date = new_processing_date;
}

void LedgerFixture::chart(const std::vector<AccountSpec>& accounts) {
  std::vector<Bytes> records, index;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    records.push_back(account_record(accounts[i], periods));
    // Record numbers start at 1 and follow the order of the specs. The index is written in that
    // order too and is not sorted by account.
    index.push_back(index_record(accounts[i].number, static_cast<std::int16_t>(i + 1)));
  }
  put_file("GLCOA", join(records));
  put_file("COA.NDX", join(index));
}

void LedgerFixture::journal(const std::vector<LineSpec>& lines) {
  std::vector<Bytes> records;
  double balance = 0;
  for (const LineSpec& line : lines) {
    records.push_back(journal_record(line));
    // The balance is summed from the lines, so the control record agrees with the journal unless a
    // test replaces it.
    balance += line.amount;
  }
  put_file("GLTRAN", join(records));
  put_file("GLTRAN.CTL", control_record(static_cast<std::int16_t>(lines.size()), balance, "", 0));
}

void LedgerFixture::roll() {
  open_data_files(ctx, BalanceCheck::kSkip);
  // The list comes from the open journal and has to exist before the roll, which is followed by
  // the capital pass.
  collect_journal_list(ctx);
  roll_forward(ctx);
  capital_pass(ctx);
  ctx.close_all();
}

Bytes LedgerFixture::file(const std::string& name) const {
  return dir.read("ABC/" + name);
}

void LedgerFixture::put_file(const std::string& name, const Bytes& bytes) const {
  // The bytes go straight to the directory and not through the context, so a test can also replace
  // a file between two openings.
  dir.write("ABC/" + name, bytes);
}

bool LedgerFixture::exists(const std::string& name) const {
  return dir.exists("ABC/" + name);
}

Bytes LedgerFixture::account_bytes(std::int32_t record_number) const {
  const Bytes chart = file("GLCOA");
  // Record 1 starts at byte 0 and record 2 at 213. Numbers below 1 or past the chart would put the
  // range outside the bytes.
  const auto at = static_cast<std::size_t>(record_number - 1) * account::kLength;
  return Bytes(chart.begin() + static_cast<std::ptrdiff_t>(at),
               chart.begin() + static_cast<std::ptrdiff_t>(at + account::kLength));
}

std::vector<double> LedgerFixture::history(std::int32_t record_number) const {
  const Bytes record = account_bytes(record_number);
  // The span only points into the record, which therefore has to stay alive until the loop is
  // done.
  const std::span<const std::uint8_t> field(record.data() + account::kHistory, 70);
  std::vector<double> values;
  for (int k = 1; k <= periods + 1; ++k) {
    // Rounding to cents lets tests compare with plain literals. Amounts count from 1, as in the
    // history of the working record.
    values.push_back(round_half_even(decode_amount(field, k), 2));
  }
  return values;
}

double LedgerFixture::current_amount(std::int32_t record_number, int which) const {
  const Bytes record = account_bytes(record_number);
  // The places are 1 for debits, 2 for credits and 3 for adjustments, in the order
  // account_record() encodes them. Unlike the history, the amount is returned without rounding.
  return decode_amount(std::span<const std::uint8_t>(record.data() + account::kCurrent, 15), which);
}

}  // namespace tq::test
