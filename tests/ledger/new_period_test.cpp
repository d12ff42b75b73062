// The dates and flags the journal carry-forward gives the new period.
#include "ledger/new_period.h"

#include <gtest/gtest.h>

#include <string>

namespace tq {
namespace {

// The result is the first fiscal year end on or after the processing date: May 2024 with a June
// end gives 2024, August gives 2025. The year-end flag moves a date already on the year end one
// year ahead.
TEST(NewPeriod, FiscalYearEndDateTakesTheYearOfTheNewPeriod) {
  const struct {
    const char* processing_date;
    const char* fiscal_year_end;
    bool year_end;
    const char* date;
  } cases[] = {
      {"053124", "0630", false, "063024"}, {"083124", "0630", false, "063025"},
      {"063024", "0630", true, "063025"},  {"123199", "1231", true, "123100"},  // not year 100
      {"063023", "1231", false, "123123"}, {"123123", "1231", true, "123124"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(next_fiscal_year_end_date(c.processing_date, c.fiscal_year_end, c.year_end), c.date)
        << c.processing_date << " " << c.fiscal_year_end;
  }
}

// The W2 flag is the twentieth character. January and February dates keep it, March clears it, and
// the result is 20 characters long even from 25.
TEST(NewPeriod, ReportFlagsKeepOnlyTheW2FlagAndOnlyIntoFebruary) {
  const std::string w2_done = std::string(19, ' ') + "P";
  const std::string all_done(25, 'P');
  const std::string blank(20, ' ');
  EXPECT_EQ(new_report_flags(w2_done, "022924"), w2_done);
  EXPECT_EQ(new_report_flags(all_done, "013124"), w2_done);
  EXPECT_EQ(new_report_flags(all_done, "033124"), blank);
  EXPECT_EQ(new_report_flags(std::string(19, 'P'), "013124"), blank);  // too short for it
}

TEST(NewPeriod, CarriedLinesAreDatedTheFirstOfTheNewMonthInTheirOwnYear) {
  // The month comes from the first date and the year from the line's own date.
  EXPECT_EQ(carried_date("013124", "123123"), "010123");
  EXPECT_EQ(carried_date("013124", "1231"), "0101  ");  // a short date is padded first
}

}  // namespace
}  // namespace tq
