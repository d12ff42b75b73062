// CHECKPADJ: where one prior-period adjustment goes, by month distance for 12
// periods and by the client's period calendar for 13.
#include <gtest/gtest.h>

#include "context/data_files.h"
#include "ledger/adjustment_check.h"
#include "ledger/ledger_close.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

TEST(MonthIndex, CountsMonthsAcrossTheCentury) {
  // A two-digit year of this century gets 1200 months added. January 2000 is 1201 and December
  // 1999 is 12 * 99 + 12 = 1200, so the distance across the century is 1 and not negative.
  EXPECT_EQ(month_index("063023"), 12 * 23 + 6 + 1200);
  EXPECT_EQ(month_index("013100") - month_index("121599"), 1);
}

// Where the amount went: "debits", "older", or "slot k".
std::string destination(const LedgerFixture& f, const SortedAdjustments& sorted) {
  if (f.ctx.work.period_debits != 0) return "debits";
  if (sorted.older != 0) return "older";
  for (int k = 1; k <= 14; ++k) {
    if (sorted.by_period[k] != 0) return "slot " + std::to_string(k);
  }
  return "nowhere";
}

// One row of the sorting table: the client's calendar, the date of the entry, whether its account
// counts as income, and the place expected by destination().
struct SortCase {
  int periods;
  std::string fiscal_year_end, processing_date;
  int period;
  std::string entry_date;
  bool income;
  std::string expected;
};

std::string sort_one(const SortCase& c) {
  LedgerFixture f;
  f.client(c.periods, c.processing_date, c.fiscal_year_end, c.period);
  f.journal({{"PADJ", c.entry_date, "1000", 5}});
  open_data_files(f.ctx, BalanceCheck::kSkip);
  collect_journal_list(f.ctx);
  SortedAdjustments sorted;
  check_padj(f.ctx, 0, c.income, sorted);
  return destination(f, sorted);
}

// In the June 2023 rows period 6 is current, so last fiscal year covers distances 6 to 17. An
// income entry beyond the history still lands in slot 13 at 17 back, and is older at 18. With 13
// periods the period ends decide, and an entry dated on an end belongs to that period: against the
// ends 0128, 1231 and 1201, 012724 is 1 back, 122023 is 2 and 120123 is 3.
TEST(CheckPadj, SortsByPeriodsBack) {
  const SortCase cases[] = {
      {12, "1231", "063023", 6, "041523", false, "slot 2"},
      {12, "1231", "063023", 6, "063023", false, "debits"},
      {12, "1231", "063023", 6, "060123", false, "debits"},
      {12, "1231", "063023", 6, "071523", false, "debits"},  // after the processing date
      {12, "1231", "063023", 6, "051522", false, "older"},
      // Beyond the history, still in the previous fiscal year: the year's own slot.
      {12, "1231", "063023", 6, "051522", true, "slot 13"},
      {12, "1231", "063023", 6, "123121", true, "older"},    // 18 back: two years ago
      {12, "1231", "063023", 6, "013122", true, "slot 13"},  // 17 back: the oldest of last year
      {12, "1231", "013100", 1, "121599", false, "slot 1"},
      {13, "1231", "022524", 2, "012724", false, "slot 1"},
      {13, "1231", "022524", 2, "122023", false, "slot 2"},
      {13, "1231", "022524", 2, "120123", false, "slot 3"},  // the period ending 1201 is 3 back
      {13, "1231", "022524", 2, "012924", false, "debits"},  // after the newest period end
      {13, "1231", "123123", 13, "120123", false, "slot 1"},
      {13, "1231", "123123", 13, "123022", false, "slot 13"},
      {13, "1231", "123123", 13, "120122", false, "older"},
      {13, "1231", "123123", 13, "012823", true, "slot 12"},
      {13, "1231", "052023", 5, "042022", false, "older"},  // 13 months, 14 periods back
      {13, "1231", "052023", 5, "042022", true, "slot 14"},
  };
  for (const SortCase& c : cases) {
    EXPECT_EQ(sort_one(c), c.expected) << c.periods << " periods, " << c.processing_date << " <- "
                                       << c.entry_date << (c.income ? " (income)" : "");
  }
}

// The edges of the sort: the last entry of the history, and for an income account
// the last period of the previous fiscal year against the one before it.
TEST(PlaceAdjustment, TheEdgesOfTheHistoryAndOfThePreviousYear) {
  using Kind = AdjustmentPlace::Kind;
  const AdjustmentCalendar june{"063023", "1231", 12, 6, 1};
  struct Case {
    std::string_view date;
    bool income;
    AdjustmentPlace place;
  };
  const Case cases[] = {
      {"063023", false, {Kind::kPeriodClosed}},
      {"083023", true, {Kind::kPeriodClosed}},  // after the processing date
      {"053023", false, {Kind::kPeriodsBack, 1}},
      {"063022", false, {Kind::kPeriodsBack, 12}},  // the oldest entry
      {"053022", false, {Kind::kOlder}},            // one beyond
      {"053022", true, {Kind::kPeriodsBack, 13}},   // 13 back: still last year
      {"013122", true, {Kind::kPeriodsBack, 13}},   // 17 back: last year's first period
      {"123121", true, {Kind::kOlder}},             // 18 back: the year before
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_adjustment(june, c.date, c.income), c.place)
        << c.date << (c.income ? " (income)" : "");
  }
}

std::vector<std::string> as_text(const std::vector<PeriodEnd>& ends) {
  std::vector<std::string> texts;
  for (const PeriodEnd& end : ends) {
    // Zero padding keeps the text at four digits, so September 8 reads 0908. The year is lost here
    // and needs its own check.
    texts.push_back((end.month < 10 ? "0" : "") + std::to_string(end.month) +
                    (end.day < 10 ? "0" : "") + std::to_string(end.day));
  }
  return texts;
}

TEST(PeriodEnds, FollowTheClientsThirteenPeriodCalendar) {
  // The list starts with the end before the current period, here period 1 on 0128, and goes
  // backwards. The last period of a year absorbs the extra days: 1201 to 1231 is 30 days.
  EXPECT_EQ(as_text(period_ends("022524", 12, 31, 2, 13)),
            (std::vector<std::string>{"0128", "1231", "1201", "1103", "1006", "0908", "0811",
                                      "0714", "0616", "0519", "0421", "0324", "0225"}));
  const auto ends = period_ends("012823", 12, 31, 1, 14);
  EXPECT_EQ(as_text(ends),
            (std::vector<std::string>{"1231", "1202", "1104", "1007", "0909", "0812", "0715",
                                      "0617", "0520", "0422", "0325", "0225", "0128", "1231"}));
  // Both the first and the last text are 1231, so only the year tells whether the walk crossed a
  // whole calendar year.
  EXPECT_EQ(ends.front().year, 2022);
  EXPECT_EQ(ends.back().year, 2021);
  // Two years of ends fall strictly.
  const auto two_years = period_ends("123123", 12, 31, 1, 26);
  // Two equal neighbours fail here as well as a wrong order, which covers the step over each
  // year-end.
  for (std::size_t i = 1; i < two_years.size(); ++i) EXPECT_LT(two_years[i], two_years[i - 1]);
}

TEST(CheckPadj, SortsEveryEntryUnderItsTraceLabel) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.journal({{"PADJ", "051522", "1000", 5}, {"PADJ", "063023", "1000", 1}});
  open_data_files(f.ctx, BalanceCheck::kSkip);
  collect_journal_list(f.ctx);
  SortedAdjustments sorted;
  check_padj(f.ctx, 0, false, sorted);
  EXPECT_EQ(destination(f, sorted), "older");  // 13 months back
  check_padj(f.ctx, 1, false, sorted);
  EXPECT_EQ(f.ctx.work.period_debits, 1);  // in the period closed
  EXPECT_EQ(f.lib.trace_label, "CHECKPADJ");
}

TEST(CheckPadj, ItsReadAloneOnlyReadsTheJournalRecord) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.journal({{"PADJ", "041523", "1000", 5, "REF9", "SOME TEXT"}});
  open_data_files(f.ctx, BalanceCheck::kSkip);
  collect_journal_list(f.ctx);
  const std::optional<JournalLine> read = read_listed_entry(f.ctx, 0);
  ASSERT_TRUE(read);
  EXPECT_EQ(f.ctx.work.period_debits, 0);
  EXPECT_EQ(f.lib.trace_label, "CHECKPADJ");
  EXPECT_EQ(read->code, "PADJ");
  EXPECT_EQ(read->date, "041523");
  EXPECT_EQ(read->reference, "REF9 ");
  EXPECT_EQ(read->description, "SOME TEXT                ");
  EXPECT_EQ(read->account, "1000  ");
  EXPECT_EQ(read->amount, 5);
}

TEST(CheckPadj, AnEntryWithoutRecordNumberChangesNothing) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.journal({});
  open_data_files(f.ctx, BalanceCheck::kSkip);
  f.ctx.ledger.journal_list.push_back({"PADJ", "1000  ", 0});
  SortedAdjustments sorted;
  check_padj(f.ctx, 0, false, sorted);
  EXPECT_EQ(destination(f, sorted), "nowhere");
  EXPECT_FALSE(read_listed_entry(f.ctx, 0));
}

}  // namespace
}  // namespace tq::test
