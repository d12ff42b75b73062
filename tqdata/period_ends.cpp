/*
 * Turns a client's settings file into period-end dates. read_calendar takes the processing date,
 * fiscal year-end and period count from the first two records, and the period functions work from
 * that calendar alone. It checks that the dates are digits, not that they name a real month, so
 * period_end and current_period test the processing date's range themselves. A 12-period calendar
 * steps back by month ends; with 13 periods, current_period first places the processing date in
 * its year and the walk then goes back from the fiscal year-end.
 */
#include "tqdata/period_ends.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "close/period_values.h"
#include "ledger/history.h"
#include "records/client_record.h"
#include "records/date_text.h"
#include "records/fields.h"
#include "tqdata/record_files.h"

namespace tq::data {

namespace {

struct Date {
  int month, day, year;  // year with four digits
};

std::string show(const Date& date) {
  return fmt::format("{:02d}/{:02d}/{:02d}", date.month, date.day, date.year % 100);
}

int four_digit_year(int two_digit) {
  // The century turns at 80: 80 reads as 1980, 79 as 2079.
  return two_digit >= 80 ? 1900 + two_digit : 2000 + two_digit;
}

// The end of the period `back` periods before the month of `date`: month ends.
Date month_end_before(const Date& date, int back) {
  int month = date.month - back;
  int year = date.year;
  // Loops because back may span several years: February 2026 with back 14 gives month -12, then 0,
  // then 12, so December 2024.
  while (month < 1) {
    month += 12;
    --year;
  }
  return {month, month_length(month, is_leap_year(year)), year};
}

// A 13-period fiscal year ends on its fiscal year-end; its periods of 28 days end
// on the dates that the close's position test walks back from there.
Date thirteen_period_end(const ClientCalendar& calendar, int position) {
  const int year_end_month = date_month(calendar.fiscal_year_end);
  int year = four_digit_year(date_year(calendar.processing_date));
  // A month past the year-end month belongs to the fiscal year ending in the next calendar year:
  // with a June year-end, 09/30/26 counts towards 2027.
  if (date_month(calendar.processing_date) > year_end_month) ++year;
  // Thirteen positions make one year. From period 1, one period back is position 13: a year
  // earlier and no steps, the previous fiscal year-end itself.
  year -= position / 13;
  const int steps = position % 13;
  Date date{year_end_month, date_day(calendar.fiscal_year_end), year};
  if (steps == 0) return date;
  date.day -= leap_indicator(year);
  for (int step = 1; step <= steps; ++step) {
    date.day -= 28;
    // Borrows the days of the month before: December 3 less 28 is day -25, and November's 30 days
    // make it 11/05.
    if (date.day < 1) {
      if (--date.month == 0) {
        date.month = 12;
        --date.year;
      }
      date.day += month_length(date.month, is_leap_year(date.year));
    }
  }
  return date;
}

}  // namespace

std::optional<ClientCalendar> read_calendar(const std::string& client_file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(client_file, ec)) return std::nullopt;
  auto bytes = read_bytes(client_file);
  if (bytes.size() < 2 * client1::kLength) return std::nullopt;
  const ClientRecord1 one = client1::decode(std::span(bytes).first(client1::kLength));
  const ClientRecord2 two =
      client2::decode(std::span(bytes).subspan(client1::kLength, client2::kLength));
  ClientCalendar calendar;
  calendar.processing_date = one.processing_date;
  // The record holds a number, so a leading zero is put back: 630 becomes "0630".
  calendar.fiscal_year_end = fmt::format("{:04d}", one.fiscal_year_end);
  // A stored count other than 13 is taken as 12, which leaves period_end two cases.
  calendar.periods = two.periods_per_year == 13 ? 13 : 12;
  calendar.first_income_account = one.first_income_account;
  calendar.capital_account = two.capital_account;
  std::replace(calendar.capital_account.begin(), calendar.capital_account.end(), '\0', ' ');
  if (!is_digits(calendar.processing_date, 6) || !is_digits(calendar.fiscal_year_end, 4)) {
    return std::nullopt;
  }
  return calendar;
}

bool is_income_account(const ClientCalendar& calendar, const std::string& number) {
  return !is_balance_sheet_account(number, calendar.first_income_account);
}

int current_period(const ClientCalendar& calendar) {
  const int month = date_month(calendar.processing_date);
  if (month < 1 || month > 12) return 0;
  ClientSettings settings;
  settings.processing_date = calendar.processing_date;
  settings.fiscal_year_end = calendar.fiscal_year_end;
  settings.periods = static_cast<std::int16_t>(calendar.periods);
  const DerivedPeriod derived = derive_period_values(settings);
  const int period = derived.values.current_period;
  return derived.period_end && period >= 1 && period <= calendar.periods ? period : 0;
}

bool first_period_of_year(const ClientCalendar& calendar) {
  return current_period(calendar) == 1;
}

std::string period_end(const ClientCalendar& calendar, int back) {
  const Date processing{date_month(calendar.processing_date), date_day(calendar.processing_date),
                        four_digit_year(date_year(calendar.processing_date))};
  if (processing.month < 1 || processing.month > 12 || processing.day < 1 || processing.day > 31) {
    return "";
  }
  if (back == 0) return show(processing);
  if (calendar.periods == 12) return show(month_end_before(processing, back));
  const int period = current_period(calendar);
  if (period == 0) return "";
  // Positions count periods back from the fiscal year-end: 13 - period for the
  // processing date, one more for each period further back.
  return show(thirteen_period_end(calendar, 13 - period + back));
}

std::string show_date(const std::string& mmddyy) {
  if (!is_digits(mmddyy, 6)) return mmddyy;
  return mmddyy.substr(0, 2) + "/" + mmddyy.substr(2, 2) + "/" + mmddyy.substr(4, 2);
}

}  // namespace tq::data
