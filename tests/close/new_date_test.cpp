// The default dates, the clearing questions and the date dialogue with its refusals.
#include <gtest/gtest.h>

#include "close/new_date.h"
#include "context/close_context.h"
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

void PrintTo(const ThirteenCase& c, std::ostream* os) {
  *os << c.processing_date << " period " << c.current_period;
}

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
                      ThirteenCase{"010223", 1, 1, "123123", "013023", 1, true, true},
                      ThirteenCase{"091523", 9, 1, "123123", "101323", 10, false, false},
                      ThirteenCase{"092823", 9, 1, "123123", "102623", 10, true, false},
                      ThirteenCase{"123023", 13, 1, "123123", "012824", 1, true, true},
                      ThirteenCase{"123023", 13, 2, "123123", "012924", 1, true, true},
                      ThirteenCase{"120223", 12, 1, "123123", "123123", 12, false, false},
                      ThirteenCase{"020124", 2, 2, "123124", "022924", 2, false, false},
                      ThirteenCase{"020523", 2, 1, "123123", "030523", 3, false, false},
                      // a damaged year-end date spelling a huge number is simply no match
                      ThirteenCase{"120223", 12, 1, "9E9923", "123023", 12, false, false}));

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
  d.answer({"input 063023", "OK", "input 023023", "input 4302", "input 43023", "OK", "input 13123",
            "OK", "input 073123"});
  // The same date, February 30, 4302 (five characters with the zero), two
  // earlier dates; each box shows the candidate of the moment.
  EXPECT_EQ(d.seen(), Seen({"input 073123", "beep", ": Invalid DATE", "input 063023", "beep",
                            "input 023023", "beep", "input 04302", "beep", ": Invalid DATE",
                            "input 043023", "beep", ": Invalid DATE", "input 013123"}));
  EXPECT_EQ(d.run.op.of_kind("message")[0].buttons, Buttons::kOk);
  EXPECT_EQ(d.ctx.dates.new_processing_date, "073123");
  EXPECT_EQ(d.ctx.dates.typed_date, "073123");
}

TEST(DateDialogue, CannotSkipOverTheYearEnd) {
  // Period 11 of 12: December is the last period; January would skip the
  // year-end close. The box then shows the date as typed.
  Dialogue d("113023", 12, 11, 12, 23);
  d.answer({"input 22924", "OK", "input 013124", "OK", "input 123123"});
  EXPECT_EQ(d.seen(),
            Seen({"input 123123", "beep", ": YOU CANNOT SKIP OVER YEAR-END", "input 22924", "beep",
                  ": YOU CANNOT SKIP OVER YEAR-END", "input 013124"}));
  EXPECT_EQ(d.ctx.dates.new_processing_date, "123123");
}

TEST(DateDialogue, FromTheLastPeriodOnlyIntoTheFirstOfTheNextYear) {
  Dialogue d("123123", 12, 12, 1, 24);
  d.answer({"input 022924", "OK", "input 013124"});
  EXPECT_EQ(d.seen(),
            Seen({"input 013124", "beep", ": YOU CANNOT SKIP OVER YEAR-END", "input 022924"}));
  EXPECT_EQ(d.ctx.dates.months_advanced, 1);

  Dialogue century("123199", 12, 12, 1, 0);
  century.answer({"OK"});
  EXPECT_EQ(century.seen(), Seen({"input 013100"}));
  EXPECT_EQ(century.ctx.dates.months_advanced, 1);
}

TEST(DateDialogue, ThirteenPeriods) {
  Dialogue same_month("010223", 13, 1, 1, 23);
  same_month.answer({"OK"});
  EXPECT_EQ(same_month.seen(), Seen({"input 013023"}));
  EXPECT_EQ(same_month.ctx.dates.months_advanced, 1);
  EXPECT_TRUE(same_month.ctx.dates.thirteen_advance);
  EXPECT_EQ(same_month.ctx.period.new_period_month, 1);

  Dialogue skip("012823", 13, 1, 2, 23);
  skip.answer({"input 032523", "OK", "input 022523"});
  EXPECT_EQ(skip.seen(), Seen({"input 022523", "beep",
                               ": YOU CANNOT SKIP periods With 13 period Client", "input 032523"}));
  EXPECT_EQ(skip.ctx.dates.new_processing_date, "022523");
  EXPECT_FALSE(skip.ctx.dates.thirteen_advance);

  // 26 to 30 days on counts as a period only within the same month: a date in the
  // month before goes backwards.
  Dialogue back("120223", 13, 12, 12, 23);
  back.answer({"input 113023", "OK", "input 123123"});
  EXPECT_EQ(back.seen(), Seen({"input 123123", "beep", ": Invalid DATE", "input 113023"}));
  EXPECT_EQ(back.ctx.dates.new_processing_date, "123123");
  EXPECT_EQ(back.ctx.dates.months_advanced, 1);
}

TEST(DateDialogue, CancelEndsTheCall) {
  for (const char* answer : {"Cancel", "input    "}) {
    Dialogue d("063023", 12, 6, 7, 23);
    d.run.op.add({answer, "OK"});
    EXPECT_THROW(clearing_questions_and_new_date(d.ctx), CallEnded);
    EXPECT_EQ(d.seen(), Seen({"input 073123", "Returning to Menu: Close Period aborted by user"}));
  }
}

TEST(ClearingQuestions, AskedInsideAQuarterTitledWithTheConfirmation) {
  Dialogue d("121523", 12, 12, 1, 24);
  d.ctx.dates.clear_qtd = d.ctx.dates.clear_ytd = true;
  d.answer({"No", "Yes", "OK"});
  EXPECT_EQ(d.seen(), Seen({"the confirmation text: Do you want to clear QTD payroll ? ",
                            "the confirmation text: Do you want to clear YTD payroll/payee info ? ",
                            "input 013124"}));
  EXPECT_EQ(d.run.op.requests[0].buttons, Buttons::kYesNo);
  EXPECT_FALSE(d.ctx.dates.clear_qtd);
  EXPECT_TRUE(d.ctx.dates.clear_ytd);
  EXPECT_EQ(d.ctx.dates.qtd_answer, "N");
  EXPECT_EQ(d.ctx.dates.ytd_answer, "Y");

  Dialogue quarter_end("123123", 12, 12, 1, 24);
  quarter_end.ctx.dates.clear_qtd = quarter_end.ctx.dates.clear_ytd = true;
  quarter_end.answer({"OK"});
  EXPECT_EQ(quarter_end.seen(), Seen({"input 013124"}));
  EXPECT_TRUE(quarter_end.ctx.dates.clear_qtd);
  EXPECT_TRUE(quarter_end.ctx.dates.clear_ytd);
}

struct SkipCase {
  const char* processing_date;
  int current_period, new_period_month;
  const char* fiscal_year_end;
  const char* typed;
  const char* qtd_answer;
  const char* ytd_answer;
  bool qtd, ytd;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << c.processing_date << " to " << c.typed;
}

class SkippedQuarter : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkippedQuarter, ClearsWhatTheSkippedEndWouldHave) {
  const SkipCase& c = GetParam();
  Dialogue d(c.processing_date, 12, c.current_period, c.new_period_month, 23);
  d.ctx.client.fiscal_year_end = c.fiscal_year_end;
  d.ctx.dates.qtd_answer = c.qtd_answer;
  d.ctx.dates.ytd_answer = c.ytd_answer;
  d.answer({std::string("input ") + c.typed});
  EXPECT_EQ(d.ctx.dates.new_processing_date, c.typed);
  EXPECT_EQ(d.ctx.dates.clear_qtd, c.qtd) << c.processing_date << " to " << c.typed;
  EXPECT_EQ(d.ctx.dates.clear_ytd, c.ytd) << c.processing_date << " to " << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Dates, SkippedQuarter,
    ::testing::Values(SkipCase{"022823", 2, 3, "1231", "043023", "", "", true, false},
                      SkipCase{"022823", 2, 3, "1231", "033123", "", "", false, false},
                      SkipCase{"013123", 1, 2, "1231", "033123", "", "", false, false},
                      SkipCase{"033123", 3, 4, "1231", "053123", "", "", true, false},
                      SkipCase{"031523", 3, 4, "1231", "063023", "N", "", false, false},
                      SkipCase{"113023", 5, 12, "0630", "013124", "", "", true, true},
                      SkipCase{"113023", 5, 12, "0630", "013124", "", "N", true, false},
                      SkipCase{"113023", 5, 12, "0630", "123123", "", "", false, false}));

}  // namespace
}  // namespace tq
