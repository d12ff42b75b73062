/*
 * Builds the new period's texts by cutting and joining fixed positions, without touching shared
 * state.
 */
#include "ledger/new_period.h"

#include "records/date_text.h"
#include "records/fields.h"

namespace tq {

std::string carried_date(std::string_view new_processing_date, std::string_view date) {
  const std::string own = fixed_width(date, 6);
  // New date 013100 with line date 121599 gives 010199.
  return fixed_width(new_processing_date, 6).substr(0, 2) + "01" + own.substr(4, 2);
}

std::string next_fiscal_year_end_date(std::string_view processing_date,
                                      std::string_view fiscal_year_end, bool year_end) {
  const int year = date_year(processing_date);
  int end_year = year;
  // Processing date 093098 with year end 0630 gives 063099; an equal month moves on only when
  // year_end is set.
  if (year_end || date_month(fiscal_year_end) < date_month(processing_date)) end_year = year + 1;
  if (end_year == 100) end_year = 0;
  return std::string(fiscal_year_end) + two_digits(end_year);
}

std::string new_report_flags(std::string_view report_flags, std::string_view new_processing_date) {
  constexpr std::size_t kW2 = 20;  // position of the W-2 flag
  // Position 20 is index 19; shorter flags fail the size test and come out blank.
  const bool w2 = report_flags.size() >= kW2 && report_flags[kW2 - 1] == 'P' &&
                  date_month(new_processing_date) < 3;
  return std::string(kW2 - 1, ' ') + (w2 ? "P" : " ");
}

}  // namespace tq
