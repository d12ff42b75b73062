/*
 * Moves the twenty amounts at offsets 190 to 289 between a record and two arrays; encode writes
 * them into a copy, leaving original unchanged.
 */
#include "records/payee_record.h"

namespace tq::payee {

PayeeRecord decode(std::span<const std::uint8_t> record) {
  return {get_amounts<10>(record, kCurrent), get_amounts<10>(record, kYear)};
}

std::vector<std::uint8_t> encode(const PayeeRecord& value, std::span<const std::uint8_t> original) {
  std::vector<std::uint8_t> record = record_copy(original, kLength);
  put_amounts(record, kCurrent, value.current);
  put_amounts(record, kYear, value.year);
  return record;
}

}  // namespace tq::payee
