#pragma once
// The dates and flags the journal carry-forward gives the new period.

#include <string>
#include <string_view>

namespace tq {

// A carried journal line's date: the new processing date's month, day 01, and the
// line's own two-digit year (also when the new period lies in a later year).
std::string carried_date(std::string_view new_processing_date, std::string_view date);

// The fiscal year-end date the client record takes for the new period: the fiscal
// year-end MMDD with the year of the fiscal year the new period lies in (the year
// after 99 is 00).
std::string next_fiscal_year_end_date(std::string_view processing_date,
                                      std::string_view fiscal_year_end, bool year_end);

// The report flags of the new period: all blank but the W-2 flag (position 20),
// kept done while the new period lies in January or February.
std::string new_report_flags(std::string_view report_flags, std::string_view new_processing_date);

}  // namespace tq
