#include "close/thirteen_period.h"

#include <cstdlib>

#include "records/date_text.h"

namespace tq {

PeriodPosition thirteen_period_position(std::string_view processing_date,
                                        std::string_view fiscal_year_end) {
  const int year_end_month = date_month(fiscal_year_end);
  const int two_digit_year = date_year(processing_date);

  // The calendar year in which the fiscal year containing the date ends.
  int year = two_digit_year >= 80 ? 1900 + two_digit_year : 2000 + two_digit_year;
  if (date_month(processing_date) > year_end_month) ++year;

  PeriodPosition position;
  position.leap = leap_indicator(year);

  const int target = date_month(processing_date) * 100 + date_day(processing_date);
  int month = year_end_month;
  int day = date_day(fiscal_year_end) - position.leap;
  for (int step = 1; step <= 28; ++step) {
    day -= 28;
    if (day < 1) {
      month = month - 1 == 0 ? 12 : month - 1;
      // February's length goes by the processing date's own two-digit year.
      day += month_length(month, is_leap_year(two_digit_year));
    }
    if (step == 13) day -= position.leap;
    if (std::abs(month * 100 + day - target) < 4) {
      position.steps = static_cast<std::int16_t>(step);
      position.matched = true;
      return position;
    }
  }
  return position;
}

}  // namespace tq
