#pragma once
// Index entries of 8 bytes: "COA.NDX", "CIP.NDX", "EMPLOYEE.IDX", "PAYEE.IDX" and
// "tqgpa.idx" give, for a key, the number of the record that holds it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/fields.h"

namespace tq {

namespace index_entry {
inline constexpr std::size_t kLength = 8;
inline constexpr TextField kKey{0, 6};
inline constexpr Int16Field kRecordNumber{6};
}  // namespace index_entry

struct IndexEntry {
  std::string key;                 // 6 characters as stored
  std::int16_t record_number = 0;  // 0: no record
};

namespace index_entry {
IndexEntry decode(std::span<const std::uint8_t> entry);
std::vector<std::uint8_t> encode(const IndexEntry& value);
}  // namespace index_entry

}  // namespace tq
