#pragma once
// The payee file "PAYEE.fil": records of 290 bytes. The close owns the two groups of
// ten amounts and carries everything else.

#include <array>
#include <span>
#include <vector>

#include "records/fields.h"
#include "records/packed_amount.h"

namespace tq {

namespace payee {
inline constexpr std::size_t kLength = 290;
inline constexpr TextField kKey{0, 6};
inline constexpr TextField kText6{6, 30};
inline constexpr TextField kText36{36, 30};
inline constexpr TextField kText66{66, 30};
inline constexpr TextField kText96{96, 2};
inline constexpr TextField kText98{98, 9};
inline constexpr TextField kText107{107, 9};
inline constexpr TextField kText116{116, 2};
inline constexpr TextField kText118{118, 6};
inline constexpr BytesField kPreserved124{124, 6};
inline constexpr TextField kText130{130, 6};
inline constexpr TextField kText136{136, 6};
inline constexpr TextField kText142{142, 6};
inline constexpr TextField kText148{148, 6};
inline constexpr TextField kText154{154, 1};
inline constexpr TextField kText155{155, 5};
inline constexpr TextField kText160{160, 6};
inline constexpr TextField kText166{166, 6};
inline constexpr TextField kText172{172, 6};
inline constexpr TextField kText178{178, 6};
inline constexpr TextField kText184{184, 6};
inline constexpr PackedField kCurrent{190, 10};
inline constexpr PackedField kYear{240, 10};
}  // namespace payee

struct PayeeRecord {
  std::array<double, 10> current{}, year{};
};

namespace payee {
// A record of kLength bytes.
PayeeRecord decode(std::span<const std::uint8_t> record);
// The record as read with the value's amounts in place. Throws
// Failure(code::kOverflow) for an amount too large to store.
std::vector<std::uint8_t> encode(const PayeeRecord& value, std::span<const std::uint8_t> original);
}  // namespace payee

}  // namespace tq
