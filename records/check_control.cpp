/*
 * Maps the 12-byte check control record to its number and text and back; the two fields fill it,
 * so encode needs no original.
 */
#include "records/check_control.h"

namespace tq::check_control {

CheckControl decode(std::span<const std::uint8_t> record) {
  return {get_i32(record, kNumber), get_text(record, kText)};
}

std::vector<std::uint8_t> encode(const CheckControl& value) {
  std::vector<std::uint8_t> record(kLength, 0);
  put_i32(record, kNumber, value.number);
  put_text(record, kText, value.text);
  return record;
}

}  // namespace tq::check_control
