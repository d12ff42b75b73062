#pragma once
// The clearing questions and the new-processing-date dialogue, and the date rules
// they follow: the default dates of 12- and 13-period clients, the months a new
// date advances, and which dates are refused.

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class CloseContext;

// 12-period default: the last day of the new period month in year (two digits).
std::string twelve_period_default_date(int new_period_month, int year);

// 13-period default: 28 days after the processing date, kept off the days just
// before the fiscal year-end date. Landing in the first weeks of a quarter turns
// the quarter-to-date clearing on (and year-to-date in January).
struct ThirteenPeriodDefault {
  std::string date;
  std::int16_t new_period_month = 0;
  bool clear_qtd = false, clear_ytd = false;  // the flags after the rule
};
ThirteenPeriodDefault thirteen_period_default_date(std::string_view processing_date,
                                                   int current_period, int leap,
                                                   std::string_view fiscal_year_end_date,
                                                   bool clear_qtd, bool clear_ytd);

// The new period month that the date dialogue will propose (and that the close
// later tests for the year-to-date detail deletion).
std::int16_t proposed_new_period_month(const CloseContext& ctx);

// Months from the processing date to a six-digit candidate (99 to 00 counts as a
// year on).
std::int16_t months_between(std::string_view processing_date, std::string_view candidate);

// The most months a new date may advance: up to the fiscal year's last period, and
// one period when the period being closed is the last of the year.
std::int16_t most_months_advanced(int periods, int current_period);

// Whether a new date months_advanced on lies in a later calendar quarter (year)
// than the processing date.
bool lands_in_later_quarter(std::string_view processing_date, int months_advanced);
bool lands_in_later_year(std::string_view processing_date, int months_advanced);

// The clearing questions and the date dialogue ("continue"). Ends the call when
// the operator cancels the date.
void clearing_questions_and_new_date(CloseContext& ctx);

}  // namespace tq
