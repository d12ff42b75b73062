#include "records/account_record.h"

namespace tq::account {

namespace {

// The prior-year amounts travel as the bytes they are stored as.
constexpr TextField kPriorYearBytes{kPriorYear.offset, kPriorYear.width};

}  // namespace

AccountRecord decode(std::span<const std::uint8_t> record) {
  return {get_text(record, kNumber),         get_text(record, kDescription),
          get_text(record, kTypeCodes),      get_amounts<3>(record, kCurrent),
          get_amounts<14>(record, kHistory), get_text(record, kPriorYearBytes)};
}

std::vector<std::uint8_t> encode(const AccountRecord& value) {
  std::vector<std::uint8_t> record(kLength, 0);
  put_text(record, kNumber, value.number);
  put_text(record, kDescription, value.description);
  put_text(record, kTypeCodes, value.type_codes);
  put_amounts(record, kCurrent, value.current);
  put_amounts(record, kHistory, value.history);
  put_text(record, kPriorYearBytes, value.prior_year);
  return record;
}

}  // namespace tq::account
