#pragma once
// Pieces of MMDDYY dates and MMDD texts as the close reads them: a part is the
// number its characters spell; a part that lies past the end of a short text is 0.

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

// Characters [pos, pos + length) of text, fewer (or none) where the text is shorter.
std::string text_part(std::string_view text, std::size_t pos, std::size_t length);

// The number spelled by the two characters at pos (0 when absent).
int two_char_number(std::string_view text, std::size_t pos);

inline int date_month(std::string_view date) {
  return two_char_number(date, 0);
}
inline int date_day(std::string_view date) {
  return two_char_number(date, 2);
}
inline int date_year(std::string_view date) {
  return two_char_number(date, 4);
}

// A number written with at least two digits, a leading zero below 10.
std::string pad2(int value);

// Days of a month; February has 29 days when leap is true. Months outside 1..12
// count 30 days.
int month_length(int month, bool leap);

}  // namespace tq
