/*
 * Sorts prior-period adjustments by how far back from the processing date they lie. check_padj
 * reads the journal record behind a list entry into the shared ledger state, asks periods_back for
 * the distance and adds the amount to a single bucket. With 12 periods the distance is a
 * subtraction of month numbers; with 13 it is counted on the calendar that period_ends walks
 * backwards.
 */
#include "records/adjustment_check.h"

#include <cstdlib>

#include "close/date_text.h"
#include "records/chart_of_accounts.h"
#include "records/journal.h"
#include "records/numbers.h"

namespace tq {

namespace {

int four_digit_year(int yy) {
  return yy < 80 ? 2000 + yy : 1900 + yy;
}

}  // namespace

// Neighbouring months differ by one even across the century: 12/99 gives 1200 and 01/00 gives
// 1201.
int month_index(std::string_view mmddyy) {
  const int month = two_char_number(mmddyy, 0);
  const int year = two_char_number(mmddyy, 4);
  return 12 * year + month + (year < 80 ? 1200 : 0);
}

std::vector<PeriodEnd> period_ends(std::string_view processing_date, int fiscal_month,
                                   int fiscal_day, int leap, int count) {
  std::vector<PeriodEnd> ends;
  ends.reserve(static_cast<std::size_t>(count));
  int year = four_digit_year(two_char_number(processing_date, 4));
  int month = two_char_number(processing_date, 0);
  int day = two_char_number(processing_date, 2);
  for (int k = 1; k <= count; ++k) {
    // With a year-end of 12/31 and leap 1, a start at 12/31 gives 3, less the leap day 2, so
    // 12/02; the next step gives -26 plus November's 30, so 11/04.
    day -= 28;
    if (month == fiscal_month && day > 0) day -= leap;
    if (day < 1) {
      if (--month < 1) {
        month = 12;
        --year;
      }
      day += month_length(month, leap == 2);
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
  const PeriodEnd entry{four_digit_year(two_char_number(date, 4)), two_char_number(date, 0),
                        two_char_number(date, 2)};
  int back = 0;
  for (const PeriodEnd& end : period_ends(processing, two_char_number(year_end, 0),
                                          two_char_number(year_end, 2), ctx.period.leap, 2 * n)) {
    // An end on the entry's own date counts, because that date still belongs to the period it
    // closes.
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
  // When period 3 of 12 is being closed, distances 1 to 12 go to their own slots, 13 and 14 to
  // slot 13 for an income account, and 15 or more to the older adjustments.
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
