#pragma once
// The cash-flow file "TQCIP.": records of 146 bytes, one line each, every byte owned.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "records/fields.h"
#include "records/packed_amount.h"

namespace tq {

namespace cash_flow {
inline constexpr std::size_t kLength = 146;
inline constexpr TextField kNumber{0, 6};
inline constexpr TextField kDescription{6, 30};
inline constexpr TextField kTypeCodes{36, 25};
inline constexpr PackedField kCurrent{61, 3};
inline constexpr PackedField kHistory{76, 14};
}  // namespace cash_flow

struct CashFlowRecord {
  std::string number;       // 6 characters
  std::string description;  // 30 characters
  std::string type_codes;   // 25 characters
  std::array<double, 3> current{};
  std::array<double, 14> history{};
};

namespace cash_flow {
// A record of kLength bytes.
CashFlowRecord decode(std::span<const std::uint8_t> record);
// Throws Failure(code::kOverflow) for an amount too large to store.
std::vector<std::uint8_t> encode(const CashFlowRecord& value);
}  // namespace cash_flow

}  // namespace tq
