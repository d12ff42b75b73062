#include "close/date_validation.h"

#include <algorithm>

#include "records/date_text.h"
#include "records/fields.h"
#include "records/numbers.h"

namespace tq {

namespace {

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A month or a day of 00: the first "00" of the date, or the first one found from
// the position after it, stands at position 1 or 3 (1-based).
bool has_zero_month_or_day(const std::string& date) {
  const auto first = date.find("00");
  const std::size_t a = first == std::string::npos ? 0 : first + 1;
  const auto second = date.find("00", a);  // search starts at position a + 1
  const std::size_t b = second == std::string::npos ? 0 : second + 1;
  return a == 1 || a == 3 || b == 1 || b == 3;
}

std::int16_t judge_complete_date(const std::string& date) {
  if (date.size() < 6) return kDateInvalid;
  std::int16_t result = kDateValid;
  if (has_zero_month_or_day(date)) result = kDateInvalid;
  const int month = date_month(date);
  const int day = date_day(date);
  const int year = date_year(date);
  // Month 00 or 13 and above is no month; every year divisible by 4 (00 too) leaps.
  if (month < 1 || month > 12 || day > month_length(month, is_leap_year(year)))
    result = kDateInvalid;
  return result;
}

}  // namespace

std::int16_t validate_date(std::string& date, std::string_view reference) {
  // Every completion makes the date longer or ends the routine, so this loop ends.
  for (;;) {
    if (!all_digits(date)) return kDateInvalid;
    std::size_t n = date.size();
    if (n == 1 && numeric_value(date) != 0) {
      date = "0" + date;
      n = 2;
    }
    if (n == 0) {
      date = std::string(reference);
      if (date.size() < 5) return kDateInvalid;
      return judge_complete_date(date);
    }
    if (n == 5) {
      date = "0" + date;
      continue;
    }
    if (n == 2) {  // a day alone
      if (trim_right(reference).empty()) return kDateInvalid;
      date = text_part(reference, 0, 2) + date + text_part(reference, 4, 2);
      continue;
    }
    if (n == 4 && !reference.empty()) {  // month and day
      date += text_part(reference, 4, 2);
      if (trim_right(date).size() == 6) continue;
    }
    return judge_complete_date(date);
  }
}

}  // namespace tq
