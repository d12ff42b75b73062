#pragma once
// Date texts as the client's files and the operator write them: six characters
// MMDDYY with a two-digit year (a fiscal year-end alone is four, MMDD). One reading
// of a date's parts, one leap rule, one way to write a part.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// Characters [pos, pos + length) of text, fewer (or none) where the text is shorter.
std::string text_part(std::string_view text, std::size_t pos, std::size_t length);

// The date part at pos: the numeric value of its two characters (" 5" and "5/" are
// 5), rounded to the nearest whole number, a half to the even one, as the 16-bit
// integers that hold a date's month, day and year keep it (".6" is 1, ".5" is 0).
// 0 when the part lies past the end of a short text.
int date_part(std::string_view text, std::size_t pos);

inline int date_month(std::string_view date) {
  return date_part(date, 0);
}
inline int date_day(std::string_view date) {
  return date_part(date, 2);
}
inline int date_year(std::string_view date) {
  return date_part(date, 4);
}

// The leap rule of every two-digit (or four-digit) year: divisible by 4, so 00 leaps.
inline bool is_leap_year(int year) {
  return year % 4 == 0;
}
// The leap indicator the 13-period rules add: 2 in a leap year, else 1.
inline std::int16_t leap_indicator(int year) {
  return is_leap_year(year) ? 2 : 1;
}

// Whether the text is exactly `count` characters, each a digit 0 to 9.
bool is_digits(std::string_view text, std::size_t count);

// Days of a month; February has 29 days when leap is true. Months outside 1..12
// count 30 days.
int month_length(int month, bool leap);

// Whether a six-character MMDDYY text is a day of the calendar: six digits, a month
// of 01 to 12 and a day the month has (February 29 in years divisible by 4), the
// rule the date validation applies to a complete date. Blanks, NULs, signs or
// separators anywhere make it no date.
bool is_calendar_date(std::string_view mmddyy);

// Whether a fiscal year-end text MMDD names a month: four digits with a month of 01
// to 12. The text a client file's number gives (1231, 0630) is four digits only
// for the numbers 100 to 9999; below, above or negative it is shorter, longer or
// no number ("05", "10000", "0-1"), and the close would derive periods, and write
// a fiscal year-end date, from a month that does not exist. The day is not judged:
// a 12-period close uses only the month, and the 13-period walk counts a day past
// the month's end on into the next month, as it counts its own steps.
bool is_fiscal_year_end(std::string_view mmdd);

// A date MMDDYY as the operator reads it, MM/DD/YY; text of another length as it is.
std::string shown_date(std::string_view mmddyy);

// A number as a date or a file name writes it: at least two digits, a leading zero
// below 10 (a negative number keeps its sign in front: -05). Nothing is cut.
std::string two_digits(int value);

}  // namespace tq
