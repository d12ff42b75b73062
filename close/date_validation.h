#pragma once
// Date validation: whether a text is a valid MMDDYY date, completing short entries
// (a day alone, a month and day, a date without its leading zero) from a
// reference date. Self-contained: it keeps nothing and reports no failure.

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// Stored by the date dialogue when a candidate goes through the validation.
inline constexpr std::string_view kDateValidationLabel = "sub-validdate";

inline constexpr std::int16_t kDateValid = 0;
inline constexpr std::int16_t kDateInvalid = -1;

// 0 when valid, -1 when not. date may be completed in place; the reference's
// characters 1-2 supply a missing month and 5-6 a missing year.
std::int16_t validate_date(std::string& date, std::string_view reference);

}  // namespace tq
