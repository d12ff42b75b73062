#pragma once
// The chart of accounts "GLCOA.": records of 213 bytes, one account each.
//
// Encoding a value re-encodes every amount. The close itself keeps amounts it does
// not change as the bytes it read (a stored hundredths byte above 99 would not come
// back the same), so it writes through the fields below rather than through a value.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "records/fields.h"
#include "records/packed_amount.h"

namespace tq {

namespace account {
inline constexpr std::size_t kLength = 213;
inline constexpr TextField kNumber{0, 6};
inline constexpr TextField kDescription{6, 30};
inline constexpr TextField kTypeCodes{36, 27};
inline constexpr PackedField kCurrent{63, 3};      // period debits, credits, adjustments
inline constexpr PackedField kHistory{78, 14};     // balance history, entry 1 the newest
inline constexpr PackedField kPriorYear{148, 13};  // carried as read by the close
}  // namespace account

struct AccountRecord {
  std::string number;       // 6 characters
  std::string description;  // 30 characters
  std::string type_codes;   // 27 characters
  std::array<double, 3> current{};
  std::array<double, 14> history{};
  std::string prior_year;  // the 65 bytes of the prior-year amounts, as stored
};

namespace account {
// A record of kLength bytes.
AccountRecord decode(std::span<const std::uint8_t> record);
// Throws Failure(code::kOverflow) for an amount too large to store.
std::vector<std::uint8_t> encode(const AccountRecord& value);
}  // namespace account

}  // namespace tq
