/*
 * Finds the period a prior-period adjustment belongs to and adds its amount there. check_padj
 * reads the journal record, and place_adjustment turns the distance from periods_back into a
 * destination. With 12 periods that distance is counted in months, otherwise in period ends walked
 * back from the processing date. The destinations are running sums, so sorting an entry twice
 * would count it twice.
 */
#include "ledger/adjustment_check.h"

#include <cstdlib>

#include "ledger/chart_of_accounts.h"
#include "ledger/journal.h"
#include "records/date_text.h"
#include "records/numbers.h"

namespace tq {

namespace {
constexpr std::string_view kAdjustmentCheckLabel = "CHECKPADJ";
}  // namespace

namespace {

// Two-digit years turn at 80: 79 is 2079, 80 is 1980.
int four_digit_year(int yy) {
  return yy < 80 ? 2000 + yy : 1900 + yy;
}

}  // namespace

// December 1999 gives 1200 and January 2000 gives 1201, so differences hold across the century.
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
    // Thirteen times 28 is 364, so the fiscal month gives up the missing day or two. From 12/31/99
    // with leap 1 the ends run 12/02, 11/04 and so on to 12/31/98.
    if (month == fiscal_month && day > 0) day -= leap;
    if (day < 1) {
      if (--month < 1) {
        month = 12;
        --year;
      }
      day += month_length(month, leap == 2);
    }
    // One leap indicator serves every year walked, so the walk can drift; snapping keeps the drift
    // out of the next year.
    if (month == fiscal_month && std::abs(day - fiscal_day) <= 2) day = fiscal_day;
    ends.push_back({year, month, day});
  }
  return ends;
}

AdjustmentCalendar adjustment_calendar(const CloseContext& ctx) {
  return {ctx.client.processing_date, ctx.client.fiscal_year_end, periods_per_year(ctx),
          period_being_closed(ctx), ctx.period.leap};
}

int periods_back(const AdjustmentCalendar& calendar, std::string_view date) {
  const int n = calendar.periods;
  if (n == 12) return month_index(calendar.processing_date) - month_index(date);

  const std::string_view year_end = calendar.fiscal_year_end;
  const PeriodEnd entry{four_digit_year(date_part(date, 4)), date_part(date, 0),
                        date_part(date, 2)};
  int back = 0;
  for (const PeriodEnd& end : period_ends(calendar.processing_date, date_part(year_end, 0),
                                          date_part(year_end, 2), calendar.leap, 2 * n)) {
    // An end on the entry's own date counts: with an end at 12/02, an entry of 12/02 is one period
    // back, one of 12/03 none. The count stops at 2n, which place_adjustment already treats as
    // older.
    if (!(end < entry)) ++back;
  }
  return back;
}

int periods_back(const CloseContext& ctx, std::string_view date) {
  return periods_back(adjustment_calendar(ctx), date);
}

AdjustmentPlace place_adjustment(const AdjustmentCalendar& calendar, std::string_view date,
                                 bool income_account) {
  using Kind = AdjustmentPlace::Kind;
  const int n = calendar.periods;
  const int back = periods_back(calendar, date);
  if (back < 1) return {Kind::kPeriodClosed};  // the period being closed, or later
  if (back <= n) return {Kind::kPeriodsBack, back};
  // Beyond the history but still in the previous fiscal year: folded into all of
  // that year's entries.
  if (income_account && back <= n + calendar.period_closed - 1) return {Kind::kPeriodsBack, n + 1};
  return {Kind::kOlder};
}

std::optional<JournalLine> read_listed_entry(CloseContext& ctx, std::size_t position) {
  // Traced before the check, so an entry without a record number leaves its trace too.
  ctx.trace(kAdjustmentCheckLabel);
  const std::int16_t record_number = ctx.ledger.journal_list.at(position).record_number;
  if (record_number == 0) return std::nullopt;
  return read_journal_record(ctx, record_number);
}

void check_padj(CloseContext& ctx, std::size_t position, bool income_account,
                SortedAdjustments& sorted) {
  const std::optional<JournalLine> line = read_listed_entry(ctx, position);
  if (!line) return;
  const double amount = line->amount;
  const AdjustmentPlace place =
      place_adjustment(adjustment_calendar(ctx), line->date, income_account);
  switch (place.kind) {
    case AdjustmentPlace::Kind::kPeriodClosed:
      // The amount joins the debits whatever its sign.
      ctx.work.period_debits += amount;
      break;
    case AdjustmentPlace::Kind::kPeriodsBack:
      sorted.by_period[static_cast<std::size_t>(place.entry)] += amount;
      break;
    case AdjustmentPlace::Kind::kOlder:
      sorted.older += amount;
      break;
  }
}

}  // namespace tq
