/*
 * Turns the client's dates into period values, by plain month arithmetic for 12 periods and by
 * thirteen_period_position for 13. It changes nothing outside its result.
 */
#include "close/period_values.h"

#include "close/thirteen_period.h"
#include "records/date_text.h"

namespace tq {

DerivedPeriod derive_period_values(const ClientSettings& client) {
  DerivedPeriod derived;
  PeriodValues& period = derived.values;
  const int periods = client.periods;
  const int year_end_month = date_month(client.fiscal_year_end);

  int month = date_month(client.processing_date);
  int year = date_year(client.processing_date);
  int new_period_month = 0;
  if (periods == 12) {
    new_period_month = month + 1;
  } else {
    // The month of the day 28 days after the processing date; it may reach 13.
    if (date_day(client.processing_date) + 28 > month_length(month, is_leap_year(year))) ++month;
    new_period_month = month;
  }
  // With 12 periods, December 99 gives month 13, which becomes month 1 of year 00.
  if (new_period_month > periods) {
    new_period_month -= periods;
    ++year;
    if (year >= 100) year -= 100;  // the year after 99 is 00, as in the fiscal year-end date
  }

  period.current_year = static_cast<std::int16_t>(year);
  period.new_period_month = static_cast<std::int16_t>(new_period_month);
  period.first_fiscal_month =
      static_cast<std::int16_t>(year_end_month + 1 > 12 ? 1 : year_end_month + 1);

  int current_period = 0;
  if (periods == 12) {
    // With a June year-end, September is period 3; March gives -3, raised to 9 below, and June
    // gives 0, raised to 12, the year's last.
    current_period = month - year_end_month;
  } else {
    const PeriodPosition position =
        thirteen_period_position(client.processing_date, client.fiscal_year_end);
    period.leap = position.leap;
    derived.period_end = position.matched;
    // Steps count back from the year-end: 1 step is period 12, and 13 steps give 0, raised to 13
    // below.
    current_period = 13 - position.steps;
  }
  if (current_period < 1) current_period += periods;
  // An unmatched date has 28 steps: 13 - 28 + 13 is -2, so it ends no period.
  if (periods == 13 && (current_period < 1 || current_period > periods)) {
    derived.period_end = false;
  }
  period.current_period = static_cast<std::int16_t>(current_period);
  period.year_end = current_period == periods;
  return derived;
}

}  // namespace tq
