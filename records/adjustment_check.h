#pragma once
// CHECKPADJ: sorts one prior-period adjustment ("PADJ" journal entry) of the account
// being rolled into the period it belongs to: an adjustment slot, the older
// adjustments, or the period debits. In read-only mode it only reads the entry's
// journal record (the journal carry-forward uses it so).

#include <cstddef>
#include <string_view>
#include <vector>

#include "close/close_context.h"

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

// How many periods back from the period being closed an entry dated `date` lies:
// 0 for the period being closed (or later), k when it falls in the period k back.
// 12 periods: the month distance. 13 periods: the number of period ends, walked back
// over two years, that are not earlier than the date.
int periods_back(const CloseContext& ctx, std::string_view date);

// Distributes journal-list entry `position` (from 0) of the account being rolled;
// income_account tells how an amount beyond the history is kept.
void check_padj(CloseContext& ctx, std::size_t position, bool income_account);

}  // namespace tq
