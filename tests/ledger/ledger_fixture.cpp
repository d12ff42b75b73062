/*
 * Turns short account and line specs into encoded ledger records, writes them as a client's files
 * and runs the ledger steps of the close over them. The record builders are free functions without
 * shared state, so tests that lay out their own directories can use them too. The fixture's client
 * call has to come before chart, because the period count it stores decides how many history
 * entries are encoded and later read back. After roll has closed the files, the readers at the end
 * fetch the bytes from disk and decode them, so a test sees what was stored and not what the
 * context still holds.
 */
#include "tests/ledger/ledger_fixture.h"

#include <algorithm>

#include "context/data_files.h"
#include "ledger/ledger_close.h"
#include "records/account_record.h"
#include "records/date_text.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "records/numbers.h"

namespace tq::test {

std::vector<double> runs(std::initializer_list<std::pair<double, int>> parts) {
  std::vector<double> values;
  // A pair is value first and count second, while insert wants the count first. A count of 0 adds
  // nothing.
  for (const auto& [value, count] : parts) values.insert(values.end(), count, value);
  return values;
}

Bytes prior_year_pattern(std::uint8_t seed) {
  Bytes bytes(65);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The cast keeps the low byte. From seed 49, the character '1', the bytes run 49, 86, 123,
    // 160, 197, 234, then 271 - 256 = 15. As 37 is odd, no value repeats within the 65 bytes, so a
    // shifted copy cannot match.
    bytes[i] = static_cast<std::uint8_t>(seed + 37 * i);  // hundredths bytes above 99 too
  }
  return bytes;
}

Bytes account_record(const AccountSpec& spec, int periods) {
  AccountRecord record;
  record.number = spec.number;
  record.description = spec.description;
  record.type_codes = spec.type_codes;
  record.current = {spec.debits, spec.credits, spec.adjustments};
  // At most periods + 1 entries are taken, 13 for 12 periods. A longer history is cut, and a
  // shorter one leaves the remaining entries as AccountRecord starts them.
  std::copy_n(spec.history.begin(), std::min<std::size_t>(spec.history.size(), periods + 1),
              record.history.begin());
  // The seed is the first character of the number, so an expected record built from the same
  // number carries the same prior-year bytes as the input record.
  const Bytes prior =
      prior_year_pattern(static_cast<std::uint8_t>(spec.number.empty() ? 0 : spec.number[0]));
  record.prior_year.assign(prior.begin(), prior.end());
  return account::encode(record);
}

Bytes index_record(const std::string& account, std::int16_t record_number) {
  return index_entry::encode({account, record_number});
}

Bytes journal_record(const LineSpec& line) {
  return journal::encode(
      {line.code, line.date, line.reference, line.description, line.account, line.amount});
}

Bytes control_record(std::int16_t count, double balance, const std::string& flags,
                     float kept_number) {
  return control::encode({count, balance, flags, kept_number});
}

Bytes join(const std::vector<Bytes>& records) {
  Bytes bytes;
  for (const Bytes& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

LedgerFixture::LedgerFixture() {
  dir.mkdir("ABC");
  lib.client_code = "ABC";
  ctx.arm_trap();
}

// The current period is taken as given and not worked out from the processing date, so the caller
// has to keep the two in step. The date needs digits for the month in front and for the year in
// characters 5 and 6, or stoi throws.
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
  // Two-digit years split at 80: 79 becomes 2079 and 80 becomes 1980.
  year += year < 80 ? 2000 : 1900;
  // The leap indicator is wanted for the year in which the fiscal year ends. September 2022 with a
  // June year end gives 9 > 6, hence 2023.
  if (month > fiscal_month) ++year;
  ctx.period.leap = leap_indicator(year);
  // The month after the year end, wrapping round: 12 gives 1 and 6 gives 7.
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
    // Record numbers start at 1, so accounts[0] is indexed as record 1.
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
    balance += line.amount;
  }
  put_file("GLTRAN", join(records));
  put_file("GLTRAN.CTL", control_record(static_cast<std::int16_t>(lines.size()), balance, "", 0));
}

void LedgerFixture::roll() {
  open_data_files(ctx, BalanceCheck::kSkip);
  collect_journal_list(ctx);
  roll_forward(ctx);
  capital_pass(ctx);
  // Closing comes last, since the tests read the results from the directory and not through the
  // context.
  ctx.close_all();
}

Bytes LedgerFixture::file(const std::string& name) const {
  return dir.read("ABC/" + name);
}

void LedgerFixture::put_file(const std::string& name, const Bytes& bytes) const {
  dir.write("ABC/" + name, bytes);
}

bool LedgerFixture::exists(const std::string& name) const {
  return dir.exists("ABC/" + name);
}

Bytes LedgerFixture::account_bytes(std::int32_t record_number) const {
  const Bytes chart = file("GLCOA");
  // The record has to exist in the file. With 213-byte records, record 3 covers bytes 426 to 638.
  const auto at = static_cast<std::size_t>(record_number - 1) * account::kLength;
  return Bytes(chart.begin() + static_cast<std::ptrdiff_t>(at),
               chart.begin() + static_cast<std::ptrdiff_t>(at + account::kLength));
}

std::vector<double> LedgerFixture::history(std::int32_t record_number) const {
  const Bytes record = account_bytes(record_number);
  std::vector<double> values;
  for (int k = 1; k <= periods + 1; ++k) {
    // Rounding to cents lets a test compare the decoded doubles with decimal literals by plain
    // equality.
    values.push_back(round_half_even(get_amount(record, account::kHistory, k), 2));
  }
  return values;
}

double LedgerFixture::current_amount(std::int32_t record_number, int which) const {
  const Bytes record = account_bytes(record_number);
  // As in history, amounts count from 1: debits, credits, adjustments. The value is not rounded
  // here.
  return get_amount(record, account::kCurrent, static_cast<std::size_t>(which));
}

}  // namespace tq::test
