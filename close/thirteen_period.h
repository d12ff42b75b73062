#pragma once
// The thirteen-period position test: a 13-period client's fiscal year is cut into
// 28-day periods that end on the fiscal year-end. Walking back from that end in
// steps of 28 days, the test counts the steps until it lands within three of the
// processing date (compared as MMDD numbers).

#include <cstdint>
#include <string_view>

namespace tq {

// Stored by the initialisation when it runs the test.
inline constexpr std::string_view kThirteenPeriodTestLabel = "TEST13mo";

struct PeriodPosition {
  std::int16_t steps = 28;  // 1..28
  std::int16_t leap = 1;    // 2 when the fiscal year containing the date ends in a leap year
  bool matched = false;     // false: no walked date came within three (steps is then 28)
};

// processing_date MMDDYY, fiscal_year_end MMDD.
PeriodPosition thirteen_period_position(std::string_view processing_date,
                                        std::string_view fiscal_year_end);

}  // namespace tq
