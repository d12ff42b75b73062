/*
 * Converts the two client settings records between bytes and values, and writes the fiscal
 * year-end number as text. Each value holds only some of its record's fields, so encode lays them
 * over a copy of the record as read; the caller must pass that record, or the other bytes are
 * lost.
 */
#include "records/client_record.h"

#include <string>

namespace tq {

namespace client1 {

ClientRecord1 decode(std::span<const std::uint8_t> record) {
  // The initializers follow the member order of ClientRecord1; four are strings, so a swapped pair
  // would still compile.
  return {get_text(record, kName), get_text(record, kFiscalYearEndDate),
          get_text(record, kProcessingDate), get_i16(record, kFiscalYearEnd),
          get_text(record, kFirstIncomeAccount)};
}

std::string fiscal_year_end_text(std::int16_t fiscal_year_end) {
  std::string text = std::to_string(fiscal_year_end);
  // A number drops the leading zero of months 01 to 09; just one is put back, whatever the length.
  if (text.size() < 4) text = "0" + text;
  return text;
}

std::vector<std::uint8_t> encode(const ClientRecord1& value,
                                 std::span<const std::uint8_t> original) {
  std::vector<std::uint8_t> record = record_copy(original, kLength);
  put_text(record, kName, value.name);
  put_text(record, kFiscalYearEndDate, value.fiscal_year_end_date);
  put_text(record, kProcessingDate, value.processing_date);
  put_i16(record, kFiscalYearEnd, value.fiscal_year_end);
  put_text(record, kFirstIncomeAccount, value.first_income_account);
  return record;
}

}  // namespace client1

namespace client2 {

ClientRecord2 decode(std::span<const std::uint8_t> record) {
  return {get_text(record, kYtdDetailCode), get_text(record, kCapitalAccount),
          get_byte(record, kPeriodsPerYear)};
}

std::vector<std::uint8_t> encode(const ClientRecord2& value,
                                 std::span<const std::uint8_t> original) {
  std::vector<std::uint8_t> record = record_copy(original, kLength);
  put_text(record, kYtdDetailCode, value.ytd_detail_code);
  put_text(record, kCapitalAccount, value.capital_account);
  put_byte(record, kPeriodsPerYear, value.periods_per_year);
  return record;
}

}  // namespace client2

}  // namespace tq
