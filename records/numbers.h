#pragma once
// The system's number rules: rounding half to even, the numeric masks, and the
// numeric value of a text.
//
// Both roundings judge a value by its decimal form to 15 significant digits, the
// precision a double holds: 0.125 and 2.675 are half-way as written, and the
// noise of binary arithmetic (1.0049999999999999 for 1.005) does not move them.

#include <string>
#include <string_view>

namespace tq {

// Rounds to `decimals` decimal places, a value exactly half-way going to the even
// neighbour (decimals 0 rounds to an integer; negative decimals round to tens,
// hundreds ...). A value with no digit beyond the 15th at that place, infinity
// and NaN come back unchanged; a result of zero is +0.
double round_half_even(double value, int decimals = 0);

// Whether the value, judged the same way, lies exactly half-way between two whole
// numbers (2.5, -0.5, and 101.49999999999999 for 1.015 x 100); false for
// infinity and NaN.
bool is_half_way(double value);

// Formats value with a numeric mask such as "###,###.##", "#,###,###.##",
// "###,###,###.##", "#########.##" or "####": right-aligned in a field as wide as
// the mask, decimals rounded half away from zero, "0" before the point when the
// magnitude is below 1 and a position is free, "-" directly before the first
// digit; a number too wide for the field is shown in full with "%" in front.
// A value that rounds to zero shows no sign; infinity and NaN show "%" and their
// name ("%inf", "%nan").
std::string format_mask(double value, std::string_view mask);

// The number at the start of a text: leading blanks, tabs and line feeds skipped;
// optional sign, digits with at most one point, optional E/D exponent; "&H", "&O",
// "&Q", "&B" and "&digits" integers. A text without a number gives 0; a number too
// large for a double throws Failure(code::kOverflow).
double numeric_value(std::string_view text);

}  // namespace tq
