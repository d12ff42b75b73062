#pragma once
// The employee file "EMPLOYEE.FIL": records of 332 bytes. The close owns the
// termination date and the three groups of nine payroll amounts; it clears the
// three single amounts as bytes, never decoding them, and carries everything else.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "records/fields.h"
#include "records/packed_amount.h"

namespace tq {

namespace employee {
inline constexpr std::size_t kLength = 332;
inline constexpr TextField kKey{0, 6};
inline constexpr TextField kText6{6, 30};
inline constexpr TextField kText36{36, 30};
inline constexpr TextField kText66{66, 30};
inline constexpr TextField kText96{96, 2};
inline constexpr TextField kText98{98, 9};
inline constexpr TextField kText107{107, 9};
inline constexpr TextField kText116{116, 2};
inline constexpr TextField kText118{118, 6};
inline constexpr TextField kTerminationDate{124, 6};  // MMDDYY
inline constexpr TextField kText130{130, 6};
inline constexpr TextField kText136{136, 6};
inline constexpr TextField kText142{142, 6};
inline constexpr TextField kText148{148, 6};
inline constexpr TextField kText154{154, 6};
inline constexpr PackedField kCurrentSingle{160, 1};
inline constexpr PackedField kQuarterSingle{165, 1};
inline constexpr PackedField kYearSingle{170, 1};
inline constexpr BytesField kPreserved175{175, 3};
inline constexpr TextField kText178{178, 3};
inline constexpr TextField kText181{181, 3};
inline constexpr TextField kText184{184, 3};
inline constexpr PackedField kCurrent{187, 9};
inline constexpr PackedField kQuarter{232, 9};
inline constexpr PackedField kYear{277, 9};
inline constexpr BytesField kPreserved322{322, 10};
}  // namespace employee

struct EmployeeRecord {
  std::string termination_date;  // MMDDYY, blanks or NULs when none
  std::array<double, 9> current{}, quarter{}, year{};
};

namespace employee {
// A record of kLength bytes.
EmployeeRecord decode(std::span<const std::uint8_t> record);
// The record as read with the value's fields in place. Throws
// Failure(code::kOverflow) for an amount too large to store.
std::vector<std::uint8_t> encode(const EmployeeRecord& value,
                                 std::span<const std::uint8_t> original);
}  // namespace employee

}  // namespace tq
