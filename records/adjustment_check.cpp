#include "records/adjustment_check.h"

#include <cstdlib>

#include "records/chart_of_accounts.h"
#include "records/journal.h"
#include "records/numbers.h"

namespace tq {

namespace {

// The number a date's two characters at `at` spell.
int date_part(std::string_view date, std::size_t at) {
  if (date.size() <= at) return 0;
  return static_cast<int>(numeric_value(date.substr(at, 2)));
}

int four_digit_year(int yy) {
  return yy < 80 ? 2000 + yy : 1900 + yy;
}

int month_length(int month, int leap) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return leap == 2 ? 29 : 28;
    default:
      return 31;
  }
}

}  // namespace

int month_index(std::string_view mmddyy) {
  const int month = date_part(mmddyy, 0);
  const int year = date_part(mmddyy, 4);
  return 12 * year + month + (year < 80 ? 1200 : 0);
}

std::vector<PeriodEnd> period_ends(std::string_view processing_date, int fiscal_month,
                                   int fiscal_day, int leap, int count) {
  std::vector<PeriodEnd> ends;
  ends.reserve(static_cast<std::size_t>(count));
  int year = four_digit_year(date_part(processing_date, 4));
  int month = date_part(processing_date, 0);
  int day = date_part(processing_date, 2);
  for (int k = 1; k <= count; ++k) {
    day -= 28;
    if (month == fiscal_month && day > 0) day -= leap;
    if (day < 1) {
      if (--month < 1) {
        month = 12;
        --year;
      }
      day += month_length(month, leap);
    }
    if (month == fiscal_month && std::abs(day - fiscal_day) <= 2) day = fiscal_day;
    ends.push_back({year, month, day});
  }
  return ends;
}

int periods_back(const CloseContext& ctx, std::string_view date) {
  const int n = periods_per_year(ctx);
  const std::string& processing = ctx.client.processing_date;
  if (n == 12) return month_index(processing) - month_index(date);

  const std::string_view year_end = ctx.client.fiscal_year_end;
  const PeriodEnd entry{four_digit_year(date_part(date, 4)), date_part(date, 0),
                        date_part(date, 2)};
  int back = 0;
  for (const PeriodEnd& end : period_ends(processing, date_part(year_end, 0),
                                          date_part(year_end, 2), ctx.period.leap, 2 * n)) {
    if (!(end < entry)) ++back;
  }
  return back;
}

void check_padj(CloseContext& ctx, std::size_t position, bool income_account) {
  ctx.trace("CHECKPADJ");
  LedgerState& ledger = ctx.ledger;
  const std::int16_t record_number = ledger.journal_list.at(position).record_number;
  if (record_number == 0) return;
  ledger.journal = read_journal_record(ctx, record_number);
  if (ledger.read_only) return;

  const double amount = ledger.journal.amount;
  ledger.last_distance = static_cast<std::int16_t>(month_index(ctx.client.processing_date) -
                                                   month_index(ledger.journal.date));
  const int n = periods_per_year(ctx);
  const int back = periods_back(ctx, ledger.journal.date);
  if (back < 1) {
    ctx.work.period_debits += amount;  // the period being closed, or later
  } else if (back <= n) {
    ledger.slots[static_cast<std::size_t>(back)] += amount;
  } else if (income_account && back <= n + period_being_closed(ctx) - 1) {
    // Beyond the history but still in the previous fiscal year: folded into all of
    // that year's entries.
    ledger.slots[static_cast<std::size_t>(n + 1)] += amount;
  } else {
    ledger.older_adjustments += amount;
  }
}

}  // namespace tq
