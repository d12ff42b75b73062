#pragma once
// The period-end dates of a client's history entries, from its processing date,
// fiscal year-end and number of periods. Entry 1 of a balance history ends one
// period before the processing date, entry k + 1 one period before entry k.

#include <optional>
#include <string>

namespace tq::data {

struct ClientCalendar {
  std::string processing_date;                                  // MMDDYY
  std::string fiscal_year_end;                                  // MMDD
  int periods = 12;                                             // 12 or 13
  std::string first_income_account = "", capital_account = "";  // 6 characters each
};

// Whether an account number is one of the income-statement accounts: the close
// compares the 6-character fields character by character.
bool is_income_account(const ClientCalendar& calendar, const std::string& number);

// The calendar of the client file at `client_file` (the two-record settings file), when
// it is there and its dates read as dates.
std::optional<ClientCalendar> read_calendar(const std::string& client_file);

// The end of the period `back` periods before the one that ends on the processing
// date (0: the processing date itself), as MM/DD/YY; empty when the dates of the
// calendar are no dates (or a 13-period processing date is no period end).
std::string period_end(const ClientCalendar& calendar, int back);

// The period of the fiscal year that ends on the processing date, 1 to periods;
// 0 when it cannot be told.
int current_period(const ClientCalendar& calendar);

// Whether the processing date ends the first period of a fiscal year, where the
// close starts the year's amounts afresh.
bool first_period_of_year(const ClientCalendar& calendar);

// "123126" as "12/31/26"; other texts unchanged.
std::string show_date(const std::string& mmddyy);

}  // namespace tq::data
