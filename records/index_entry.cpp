/*
 * Converts index entries to and from their 8 stored bytes through one shared pair of fields;
 * decoding a shorter span throws std::out_of_range.
 */
#include "records/index_entry.h"

namespace tq::index_entry {

IndexEntry decode(std::span<const std::uint8_t> entry) {
  return {get_text(entry, kKey), get_i16(entry, kRecordNumber)};
}

std::vector<std::uint8_t> encode(const IndexEntry& value) {
  std::vector<std::uint8_t> entry(kLength, 0);
  put_text(entry, kKey, value.key);
  put_i16(entry, kRecordNumber, value.record_number);
  return entry;
}

}  // namespace tq::index_entry
