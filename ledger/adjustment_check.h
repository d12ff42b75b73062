#pragma once
// CHECKPADJ: sorts one prior-period adjustment ("PADJ" journal entry) of the account
// being rolled into the period it belongs to: an adjustment slot, the older
// adjustments, or the period debits. Its read alone serves the journal
// carry-forward, which takes the entry's journal record and sorts nothing.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "context/close_context.h"
#include "ledger/account_roll.h"  // SortedAdjustments

namespace tq {

// 12 x YY + MM, plus 1200 for the years 00..79 (2000..2079).
int month_index(std::string_view mmddyy);

// A period end of a 13-period client's calendar, with its four-digit year.
struct PeriodEnd {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const PeriodEnd&) const = default;
};

// The ends of the `count` periods before the processing date, newest first, walked
// back 28 days at a time in the client's calendar: the fiscal year-end month takes
// the leap indicator's extra day(s) and snaps to the year-end day, February has 29
// days when the leap indicator is 2.
std::vector<PeriodEnd> period_ends(std::string_view processing_date, int fiscal_month,
                                   int fiscal_day, int leap, int count);

// The client's calendar as the sort of adjustments reads it.
struct AdjustmentCalendar {
  std::string_view processing_date;  // MMDDYY
  std::string_view fiscal_year_end;  // MMDD
  int periods = 12;                  // N, 12 or 13
  int period_closed = 1;             // 1..N
  int leap = 1;                      // 1 or 2
};

// The close's calendar: its views point into the context.
AdjustmentCalendar adjustment_calendar(const CloseContext& ctx);

// How many periods back from the period being closed an entry dated `date` lies:
// 0 for the period being closed (or later), k when it falls in the period k back.
// 12 periods: the month distance. 13 periods: the number of period ends, walked back
// over two years, that are not earlier than the date.
int periods_back(const AdjustmentCalendar& calendar, std::string_view date);
int periods_back(const CloseContext& ctx, std::string_view date);

// Where an adjustment belongs: the period being closed (its period debits), the
// adjustments of the history entry `entry` periods back, or the older adjustments.
struct AdjustmentPlace {
  enum class Kind { kPeriodClosed, kPeriodsBack, kOlder };
  Kind kind = Kind::kPeriodClosed;
  int entry = 0;  // 1..N + 1 for kPeriodsBack
  bool operator==(const AdjustmentPlace&) const = default;
};

// The sort of one adjustment dated `date`: up to N periods back it belongs to that
// period. Beyond the history, an income-statement account keeps an adjustment
// still in the previous fiscal year with that year's entries (entry N + 1); every
// other goes to the older adjustments.
AdjustmentPlace place_adjustment(const AdjustmentCalendar& calendar, std::string_view date,
                                 bool income_account);

// Reads the journal record of journal-list entry `position` (from 0) under the
// trace label "CHECKPADJ". An entry without a record number reads nothing.
std::optional<JournalLine> read_listed_entry(CloseContext& ctx, std::size_t position);

// Reads journal-list entry `position` of the account being rolled and sorts its
// amount into `sorted`, or into the period debits of the working copy when it
// belongs to the period being closed; income_account tells how an amount beyond
// the history is kept.
void check_padj(CloseContext& ctx, std::size_t position, bool income_account,
                SortedAdjustments& sorted);

}  // namespace tq
