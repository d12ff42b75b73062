/*
 * Converts an account record between its stored bytes and a value. One field table drives both
 * directions, so they agree on every place; the prior-year amounts bypass it and travel as raw
 * bytes.
 */
#include "records/account_record.h"

#include "records/history_fields.h"

namespace tq::account {

namespace {

constexpr HistoryFields kHistoryFields{kNumber, kDescription, kTypeCodes, kCurrent, kHistory};
// The prior-year amounts travel as the bytes they are stored as.
constexpr TextField kPriorYearBytes{kPriorYear.offset, kPriorYear.width};

}  // namespace

AccountRecord decode(std::span<const std::uint8_t> record) {
  AccountRecord value;
  decode_history_fields(record, kHistoryFields, value);
  value.prior_year = get_text(record, kPriorYearBytes);
  return value;
}

std::vector<std::uint8_t> encode(const AccountRecord& value) {
  // The fields cover bytes 0 to 212 without a gap, so no original record is needed.
  std::vector<std::uint8_t> record(kLength, 0);
  encode_history_fields(value, kHistoryFields, record);
  put_text(record, kPriorYearBytes, value.prior_year);
  return record;
}

}  // namespace tq::account
