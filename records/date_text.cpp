/*
 * Reads the parts of date texts, checks them and formats them for display. Both date checks test
 * for digits first, so the parts they then read take the two-digit path of date_part and are never
 * rounded.
 */
#include "records/date_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "records/numbers.h"

namespace tq {

std::string text_part(std::string_view text, std::size_t pos, std::size_t length) {
  // substr throws for a start past the end; a short text gives an empty part instead.
  if (pos >= text.size()) return {};
  return std::string(text.substr(pos, length));
}

int date_part(std::string_view text, std::size_t pos) {
  // Two digits, the way nearly every date is written, need no reading of a number.
  if (pos < text.size() && text.size() - pos >= 2) {
    const char tens = text[pos], units = text[pos + 1];
    if (tens >= '0' && tens <= '9' && units >= '0' && units <= '9')
      return (tens - '0') * 10 + (units - '0');
  }
  // Reached by parts such as " 5" or a single last character, which text_part cuts without running
  // past the end.
  return static_cast<int>(round_half_even(numeric_value(text_part(text, pos, 2))));
}

std::string shown_date(std::string_view mmddyy) {
  if (mmddyy.size() != 6) return std::string(mmddyy);
  return fmt::format("{}/{}/{}", mmddyy.substr(0, 2), mmddyy.substr(2, 2), mmddyy.substr(4, 2));
}

std::string two_digits(int value) {
  // The sign counts toward the width of {:02d}, so -5 would come out as "-5"; writing it apart
  // gives "-05". Widening first keeps the negation of the smallest int from overflowing.
  if (value < 0) return fmt::format("-{:02d}", -static_cast<long long>(value));
  return fmt::format("{:02d}", value);
}

int month_length(int month, bool leap) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 2:
      return leap ? 29 : 28;
    default:
      return 30;
  }
}

bool is_digits(std::string_view text, std::size_t count) {
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_calendar_date(std::string_view mmddyy) {
  if (!is_digits(mmddyy, 6)) return false;
  const int month = date_month(mmddyy);
  const int day = date_day(mmddyy);
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= month_length(month, is_leap_year(date_year(mmddyy)));
}

bool is_fiscal_year_end(std::string_view mmdd) {
  if (!is_digits(mmdd, 4)) return false;
  const int month = date_month(mmdd);
  return month >= 1 && month <= 12;
}

}  // namespace tq
