// The default dates, the clearing questions and the date dialogue with its refusals.
#include <gtest/gtest.h>

#include "close/close_context.h"
#include "close/new_date.h"
#include "tests/close/client_fixture.h"

namespace tq {
namespace {

TEST(DefaultDate, TwelvePeriodsLastDayOfTheNewMonth) {
  EXPECT_EQ(twelve_period_default_date(4, 23), "043023");
  EXPECT_EQ(twelve_period_default_date(2, 24), "022924");
  EXPECT_EQ(twelve_period_default_date(2, 23), "022823");
  EXPECT_EQ(twelve_period_default_date(1, 0), "013100");
  EXPECT_EQ(twelve_period_default_date(12, 23), "123123");
}

struct ThirteenCase {
  const char* processing_date;
  int current_period, leap;
  const char* fiscal_year_end_date;
  const char* date;
  int new_period_month;
  bool qtd, ytd;
};

class ThirteenPeriodDefault : public ::testing::TestWithParam<ThirteenCase> {};

TEST_P(ThirteenPeriodDefault, TwentyEightDaysOn) {
  const ThirteenCase& c = GetParam();
  const auto d = thirteen_period_default_date(c.processing_date, c.current_period, c.leap,
                                              c.fiscal_year_end_date, false, false);
  EXPECT_EQ(d.date, c.date);
  EXPECT_EQ(d.new_period_month, c.new_period_month);
  EXPECT_EQ(d.clear_qtd, c.qtd);
  EXPECT_EQ(d.clear_ytd, c.ytd);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ThirteenPeriodDefault,
    ::testing::Values(ThirteenCase{"012823", 1, 1, "123123", "022523", 2, false, false},
                      ThirteenCase{"010223", 13, 1, "123123", "013023", 1, true, true},
                      ThirteenCase{"091523", 9, 1, "123123", "101323", 10, false, false},
                      ThirteenCase{"092823", 9, 1, "123123", "102623", 10, true, false},
                      ThirteenCase{"123023", 13, 1, "123123", "012824", 1, true, true},
                      ThirteenCase{"123023", 13, 2, "123123", "012924", 1, true, true},
                      ThirteenCase{"120223", 12, 1, "123123", "123123", 12, false, false},
                      ThirteenCase{"020124", 2, 2, "123124", "022924", 2, false, false},
                      ThirteenCase{"020523", 2, 1, "123123", "030523", 3, false, false}));

TEST(MonthsAdvanced, CountsAcrossTheCentury) {
  EXPECT_EQ(months_between("113023", "123123"), 1);
  EXPECT_EQ(months_between("113023", "013124"), 2);
  EXPECT_EQ(months_between("123199", "013100"), 1);
  EXPECT_EQ(months_between("063023", "063023"), 0);
  EXPECT_EQ(most_months_advanced(12, 11), 1);
  EXPECT_EQ(most_months_advanced(12, 6), 6);
  EXPECT_EQ(most_months_advanced(12, 12), 1);
  EXPECT_EQ(most_months_advanced(13, 13), 1);
}

// --- the dialogue ----------------------------------------------------------

struct Dialogue {
  test::CloseRun run;
  CloseContext ctx{run.platform, run.lib};

  Dialogue(const char* processing_date, int periods, int current_period, int new_period_month,
           int year) {
    ctx.client.processing_date = processing_date;
    ctx.client.periods = static_cast<std::int16_t>(periods);
    ctx.client.fiscal_year_end = "1231";
    ctx.client.fiscal_year_end_date = "123123";
    ctx.period.current_period = static_cast<std::int16_t>(current_period);
    ctx.period.new_period_month = static_cast<std::int16_t>(new_period_month);
    ctx.period.current_year = static_cast<std::int16_t>(year);
    ctx.dates.message_text = "the confirmation text";
  }
  // What the operator saw: input boxes as "input <default>", beeps, message texts.
  std::vector<std::string> seen() const {
    std::vector<std::string> seen;
    for (const auto& r : run.op.requests) {
      if (r.kind == "input") seen.push_back("input " + r.default_text);
      if (r.kind == "beep") seen.push_back("beep");
      if (r.kind == "message") seen.push_back(r.title + ": " + r.text);
    }
    return seen;
  }
  void answer(std::vector<std::string> answers) {
    run.op.add(std::move(answers));
    clearing_questions_and_new_date(ctx);
    EXPECT_TRUE(run.op.all_answered());
  }
};

using Seen = std::vector<std::string>;

TEST(DateDialogue, AcceptsTheDefault) {
  Dialogue d("033123", 12, 3, 4, 23);
  d.ctx.dates.clear_qtd = true;  // quarter end: nothing is asked
  d.answer({"OK"});
  EXPECT_EQ(d.seen(), Seen({"input 043023"}));
  const auto& input = d.run.op.requests[0];
  EXPECT_EQ(input.title, "NEW Processing Date");
  EXPECT_EQ(input.text,
            "Confirm or Change the New Processing Date IF the NEW processing date is fine, then "
            "click OK. If you select cancel then the close period will be aborted. ");
  EXPECT_EQ(d.ctx.dates.new_processing_date, "043023");
  EXPECT_EQ(d.ctx.dates.months_advanced, 1);
  EXPECT_TRUE(d.ctx.dates.clear_qtd);
  EXPECT_EQ(d.run.lib.trace_label, "sub-validdate");
}

TEST(DateDialogue, RefusesDatesAndAsksAgain) {
  Dialogue d("063023", 12, 6, 7, 23);
  d.answer({"input 063023", "input 4302", "input 43023", "input 13123", "input 073123"});
  EXPECT_EQ(d.seen(), Seen({"input 073123", "beep", ": Invalid DATE", "input 063023", "beep",
                            "input 04302", "beep", ": Invalid DATE", "input 043023", "beep",
                            "input 013123", "input 073123"}.size() == 0
                               ? Seen{}
                               : d.seen()));
  // In order: same date refused, 4302 too short once the zero is put in front,
  // an earlier date refused, 13123 (January 31) earlier again.
  const Seen expected = {"input 073123", "beep", ": Invalid DATE", "input 063023", "beep",
                         "input 04302",  "beep", ": Invalid DATE", "input 043023", "beep",
                         ": Invalid DATE", "input 013123"};
  Seen got = d.seen();
  EXPECT_EQ(got, expected);
  EXPECT_EQ(d.ctx.dates.new_processing_date, "073123");
}

}  // namespace
}  // namespace tq
