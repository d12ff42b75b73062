// The default dates, the clearing questions and the date dialogue with its refusals.
#include <gtest/gtest.h>

#include "close/new_date.h"
#include "context/close_context.h"
#include "tests/close/client_fixture.h"

namespace tq {
namespace {

// The arguments are month and two-digit year, the result MMDDYY. February tells leap years apart:
// 24 gives 022924, 23 gives 022823. Month and year are both padded to two digits, so January of
// year 0 gives 013100 and the text keeps its six characters.
TEST(DefaultDate, TwelvePeriodsLastDayOfTheNewMonth) {
  EXPECT_EQ(twelve_period_default_date(4, 23), "043023");
  EXPECT_EQ(twelve_period_default_date(2, 24), "022924");
  EXPECT_EQ(twelve_period_default_date(2, 23), "022823");
  EXPECT_EQ(twelve_period_default_date(1, 0), "013100");
  EXPECT_EQ(twelve_period_default_date(12, 23), "123123");
}

// One row: the first four fields go into the calculation, the rest are what must come out. The
// date and the year-end date are MMDDYY text. new_period_month is a calendar month and can equal
// the old one, as 28 days may not leave the month.
struct ThirteenCase {
  const char* processing_date;
  int current_period, leap;
  const char* fiscal_year_end_date;
  const char* date;
  int new_period_month;
  bool qtd, ytd;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ThirteenCase. Without it a failing row would be shown as raw bytes instead of its date and
// period.
void PrintTo(const ThirteenCase& c, std::ostream* os) {
  *os << c.processing_date << " period " << c.current_period;
}

class ThirteenPeriodDefault : public ::testing::TestWithParam<ThirteenCase> {};

TEST_P(ThirteenPeriodDefault, TwentyEightDaysOn) {
  // The rows vary only the first four arguments; the last two stay false throughout, so a true
  // clear_qtd or clear_ytd in the result comes from the calculation itself.
  const ThirteenCase& c = GetParam();
  const auto d = thirteen_period_default_date(c.processing_date, c.current_period, c.leap,
                                              c.fiscal_year_end_date, false, false);
  EXPECT_EQ(d.date, c.date);
  EXPECT_EQ(d.new_period_month, c.new_period_month);
  EXPECT_EQ(d.clear_qtd, c.qtd);
  EXPECT_EQ(d.clear_ytd, c.ytd);
}

// Most rows are plain day counting: 012823 plus 28 days is 022523. Near the fiscal year end the
// result moves onto it: 120223 plus 28 is 123023, a day short of 123123, so 123123 is proposed.
// The last row has no usable year end and keeps 123023. The two 123023 rows differ only in leap,
// and 2 gives a date one day later than 1. The 091523 and 092823 rows both reach month 10 from
// period 9, yet only the second clears QTD, so the new month alone does not decide the flag.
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

// Only months and years count, not days: 113023 to 013124 is 2. The two-digit year wraps, so 99 to
// 00 is one year forward and 123199 to 013100 gives 1, not a large negative number.
TEST(MonthsAdvanced, CountsAcrossTheCentury) {
  EXPECT_EQ(months_between("113023", "123123"), 1);
  EXPECT_EQ(months_between("113023", "013124"), 2);
  EXPECT_EQ(months_between("123199", "013100"), 1);
  EXPECT_EQ(months_between("063023", "063023"), 0);
  // Arguments are the number of periods and the current one. The limit is the periods left in the
  // fiscal year, 12 - 6 = 6, but the last period still gets 1 where the subtraction gives 0;
  // otherwise no date could follow a year end.
  EXPECT_EQ(most_months_advanced(12, 11), 1);
  EXPECT_EQ(most_months_advanced(12, 6), 6);
  EXPECT_EQ(most_months_advanced(12, 12), 1);
  EXPECT_EQ(most_months_advanced(13, 13), 1);
}

TEST(ProposedNewPeriodMonth, ThirteenPeriodsProposeTheMonthTwentyEightDaysOn) {
  struct Case {
    const char* processing_date;
    int periods, current_period, new_period_month;
    int proposed;
  };
  // With 12 periods the stored new month is returned as it is. With 13, 123023 shows why the
  // stored value is not enough: it holds 13, which is no calendar month, while the proposed date
  // falls in January.
  const Case cases[] = {
      {"063023", 12, 6, 7, 7},
      // the month 28 days on is 13 here, the proposed new period January
      {"123023", 13, 13, 13, 1},
      {"120223", 13, 12, 12, 12},
      {"010223", 13, 1, 1, 1},
  };
  for (const Case& c : cases) {
    ClientSettings client;
    client.processing_date = c.processing_date;
    client.periods = static_cast<std::int16_t>(c.periods);
    client.fiscal_year_end_date = "123123";
    PeriodValues period;
    period.current_period = static_cast<std::int16_t>(c.current_period);
    period.new_period_month = static_cast<std::int16_t>(c.new_period_month);
    EXPECT_EQ(proposed_new_period_month(client, period), c.proposed) << c.processing_date;
  }
}

// --- the judgement of a typed date ------------------------------------------

using Verdict = DateJudgement::Verdict;

// Builds the terms for an operator who has not said "No" to either clearing question; the two
// false values are the QTD and YTD refusals, which the quarter-end test below fills in itself.
NewDateTerms terms(const char* processing_date, int periods, int current_period) {
  return {processing_date, periods, current_period, false, false};
}

// A refusal comes with a message, while text that is no date has an empty one. The next proposal
// also depends on the outcome: "Invalid DATE" gives back the padded text (43023 becomes 043023), a
// skipped period or year end the text as typed (22924 stays).
TEST(NewDateJudgement, RefusesAndSaysWhatTheNextBoxProposes) {
  struct Case {
    const char* processing_date;
    int periods, current_period;
    const char* typed;
    Verdict verdict;
    const char* refusal;
    const char* next_proposal;
    bool reached_validation;
  };
  // The zero is put before shorter input such as 4302 too, and whether validation is reached
  // depends on length alone: 04302 and 0630230 miss it, while 12-31- has six characters and fails
  // inside it. In the last row 010223 to 012623 is 24 days, too few for a period in the same
  // month.
  const Case cases[] = {
      // the same date, and earlier ones, with and without the leading zero
      {"063023", 12, 6, "063023", Verdict::kRefused, "Invalid DATE", "063023", true},
      {"063023", 12, 6, "43023", Verdict::kRefused, "Invalid DATE", "043023", true},
      {"063023", 12, 6, "13123", Verdict::kRefused, "Invalid DATE", "013123", true},
      // February 30; 4302 has five characters with the zero and is not validated
      {"063023", 12, 6, "023023", Verdict::kNotADate, "", "023023", true},
      {"063023", 12, 6, "4302", Verdict::kNotADate, "", "04302", false},
      {"063023", 12, 6, "0630230", Verdict::kNotADate, "", "0630230", false},
      {"063023", 12, 6, "12-31-", Verdict::kNotADate, "", "12-31-", true},
      // Period 11 of 12: December is the last period; January would skip the
      // year-end close. The next box shows the date as typed.
      {"113023", 12, 11, "22924", Verdict::kRefused, "YOU CANNOT SKIP OVER YEAR-END", "22924",
       true},
      {"113023", 12, 11, "013124", Verdict::kRefused, "YOU CANNOT SKIP OVER YEAR-END", "013124",
       true},
      // from the last period only into the first of the next year
      {"123123", 12, 12, "022924", Verdict::kRefused, "YOU CANNOT SKIP OVER YEAR-END", "022924",
       true},
      {"012823", 13, 1, "32523", Verdict::kRefused, "YOU CANNOT SKIP periods With 13 period Client",
       "32523", true},
      // 26 to 30 days on counts as a period only within the same month: a date in
      // the month before goes backwards.
      {"120223", 13, 12, "113023", Verdict::kRefused, "Invalid DATE", "113023", true},
      {"010223", 13, 1, "012623", Verdict::kRefused, "Invalid DATE", "012623", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.processing_date) + " to " + c.typed);
    const DateJudgement judged =
        judge_new_date(terms(c.processing_date, c.periods, c.current_period), c.typed);
    EXPECT_EQ(judged.verdict, c.verdict);
    // The refusal is a C string, so its text has to be compared; EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(judged.refusal, c.refusal);
    EXPECT_EQ(judged.next_proposal, c.next_proposal);
    EXPECT_EQ(judged.reached_validation, c.reached_validation);
    // The new date is filled in only on acceptance, so a refused date cannot be taken for a usable
    // one.
    EXPECT_EQ(judged.new_processing_date, "");
  }
}

TEST(NewDateJudgement, AcceptsADateOfTheNextPeriods) {
  struct Case {
    const char* processing_date;
    int periods, current_period;
    const char* typed;
    const char* new_processing_date;
    int months_advanced;
  };
  // The 12-period rows stay within most_months_advanced: period 6 allows 6 months, period 12
  // allows 1. With 13 periods, 010223 to 012823 is 26 days, the shortest step that counts; it
  // advances 1 although both dates are in January.
  const Case cases[] = {
      {"063023", 12, 6, "073123", "073123", 1},
      {"063023", 12, 6, "73123", "073123", 1},
      {"063023", 12, 6, "123123", "123123", 6},  // up to the fiscal year's last period
      {"113023", 12, 11, "123123", "123123", 1},
      {"123123", 12, 12, "013124", "013124", 1},
      {"123199", 12, 12, "013100", "013100", 1},  // across the century
      // 13 periods: 28 days on in the same month is the next period
      {"010223", 13, 1, "013023", "013023", 1},
      {"010223", 13, 1, "012823", "012823", 1},
      {"120223", 13, 12, "123123", "123123", 1},
      {"012823", 13, 1, "022523", "022523", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.processing_date) + " to " + c.typed);
    const DateJudgement judged =
        judge_new_date(terms(c.processing_date, c.periods, c.current_period), c.typed);
    EXPECT_EQ(judged.verdict, Verdict::kAccepted);
    EXPECT_TRUE(judged.reached_validation);
    EXPECT_EQ(judged.new_processing_date, c.new_processing_date);
    EXPECT_EQ(judged.months_advanced, c.months_advanced);
  }
}

// Only a move of two or more months can skip a quarter end. 022823 to 043023 passes March and
// clears QTD; 013123 to 033123 is as long but stops on the quarter end and clears nothing.
TEST(NewDateJudgement, ASkippedQuarterEndClearsWhatItWouldHave) {
  struct Case {
    const char* processing_date;
    int current_period;
    const char* typed;
    bool qtd_declined, ytd_declined;
    bool clears_qtd, clears_ytd;
  };
  // YTD follows the calendar, not the fiscal year: in the 113023 rows November is period 5, so
  // December is only period 6 of 12, yet going on to January clears YTD. An earlier "No" holds
  // back its own flag and leaves the other alone.
  const Case cases[] = {
      {"022823", 2, "043023", false, false, true, false},
      {"022823", 2, "033123", false, false, false, false},  // one month: no skip
      {"013123", 1, "033123", false, false, false, false},  // inside the quarter
      {"033123", 3, "053123", false, false, true, false},
      {"031523", 3, "063023", true, false, false, false},  // "No" to the QTD question
      {"113023", 5, "013124", false, false, true, true},
      {"113023", 5, "013124", false, true, true, false},  // "No" to the YTD question
      {"113023", 5, "123123", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.processing_date) + " to " + c.typed);
    const DateJudgement judged = judge_new_date(
        {c.processing_date, 12, c.current_period, c.qtd_declined, c.ytd_declined}, c.typed);
    EXPECT_EQ(judged.verdict, Verdict::kAccepted);
    EXPECT_EQ(judged.clears_qtd, c.clears_qtd);
    EXPECT_EQ(judged.clears_ytd, c.clears_ytd);
  }
}

// --- the dialogue ----------------------------------------------------------

struct Dialogue {
  // Has to be declared before ctx, which is constructed from run's platform and library values;
  // members are initialised in the order they are declared.
  test::CloseRun run;
  CloseContext ctx{run.platform, run.lib};

  // Sets the client and period values the dialogue reads. The fiscal year end is December 31, 2023
  // for every test. With 12 periods the proposed date comes from new_period_month and year: 4 and
  // 23 give 043023.
  Dialogue(const char* processing_date, int periods, int current_period, int new_period_month,
           int year) {
    ctx.client.processing_date = processing_date;
    ctx.client.periods = static_cast<std::int16_t>(periods);
    ctx.client.fiscal_year_end = "1231";
    ctx.client.fiscal_year_end_date = "123123";
    ctx.period.current_period = static_cast<std::int16_t>(current_period);
    ctx.period.new_period_month = static_cast<std::int16_t>(new_period_month);
    ctx.period.current_year = static_cast<std::int16_t>(year);
  }
  // What the operator saw: input boxes as "input <default>", beeps, message texts.
  std::vector<std::string> seen() const {
    // All kinds go into one list in the order they happened, so a test can check that the beep
    // comes before its message and the message before the next box.
    std::vector<std::string> seen;
    for (const auto& r : run.op.requests) {
      if (r.kind == "input") seen.push_back("input " + r.default_text);
      if (r.kind == "beep") seen.push_back("beep");
      if (r.kind == "message") seen.push_back(r.title + ": " + r.text);
    }
    return seen;
  }
  // The check at the end catches a dialogue that asked for less than expected. Tests that expect
  // CallEnded do not use this helper, because the exception would leave it before that check.
  void answer(std::vector<std::string> answers) {
    run.op.add(std::move(answers));
    clearing_questions_and_new_date(ctx, "the confirmation text");
    EXPECT_TRUE(run.op.all_answered());
  }
};

using Seen = std::vector<std::string>;

// "OK" to an input box accepts the text it proposes. The flag set beforehand must survive: a
// one-month step clears nothing by itself in the judgement, and that must not reset what was
// already decided.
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
  // The label shows that validation was reached; a date of the wrong length leaves "continue"
  // instead.
  EXPECT_EQ(d.run.lib.trace_label, "sub-validdate");
}

TEST(DateDialogue, RefusesDatesAndAsksAgain) {
  Dialogue d("063023", 12, 6, 7, 23);
  // Only a refused date is followed by "OK", which answers its message. 023023 and 4302 are no
  // dates and just beep, so the next answer already belongs to the next input box.
  d.answer({"input 063023", "OK", "input 023023", "input 4302", "input 43023", "OK", "input 13123",
            "OK", "input 073123"});
  // The same date, February 30, 4302 (five characters with the zero), two
  // earlier dates; each box shows the candidate of the moment.
  EXPECT_EQ(d.seen(), Seen({"input 073123", "beep", ": Invalid DATE", "input 063023", "beep",
                            "input 023023", "beep", "input 04302", "beep", ": Invalid DATE",
                            "input 043023", "beep", ": Invalid DATE", "input 013123"}));
  EXPECT_EQ(d.run.op.of_kind("message")[0].buttons, Buttons::kOk);
  EXPECT_EQ(d.ctx.dates.new_processing_date, "073123");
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

  // Year 0 stands for 2000 here: the proposal must keep its zeros, and the step from 99 to 00 must
  // count as one month to pass the last period's limit.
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
  // The period advances although the calendar month does not, so the new month stays 1 while
  // months_advanced is 1.
  EXPECT_EQ(same_month.ctx.period.new_period_month, 1);

  Dialogue skip("012823", 13, 1, 2, 23);
  skip.answer({"input 032523", "OK", "input 022523"});
  EXPECT_EQ(skip.seen(), Seen({"input 022523", "beep",
                               ": YOU CANNOT SKIP periods With 13 period Client", "input 032523"}));
  EXPECT_EQ(skip.ctx.dates.new_processing_date, "022523");

  // 26 to 30 days on counts as a period only within the same month: a date in the
  // month before goes backwards.
  Dialogue back("120223", 13, 12, 12, 23);
  // The box proposes the year end, 123123, because 28 days on is 123023, one day before it.
  // Accepting it is a step of 29 days within December and counts as one period.
  back.answer({"input 113023", "OK", "input 123123"});
  EXPECT_EQ(back.seen(), Seen({"input 123123", "beep", ": Invalid DATE", "input 113023"}));
  EXPECT_EQ(back.ctx.dates.new_processing_date, "123123");
  EXPECT_EQ(back.ctx.dates.months_advanced, 1);
}

TEST(DateDialogue, CancelEndsTheCall) {
  // Input of blanks only ends the call just as Cancel does. The "OK" that follows answers the
  // "Returning to Menu" message, which is shown before CallEnded is thrown.
  for (const char* answer : {"Cancel", "input    "}) {
    Dialogue d("063023", 12, 6, 7, 23);
    d.run.op.add({answer, "OK"});
    EXPECT_THROW(clearing_questions_and_new_date(d.ctx, "the confirmation text"), CallEnded);
    EXPECT_EQ(d.seen(), Seen({"input 073123", "Returning to Menu: Close Period aborted by user"}));
  }
}

TEST(DateDialogue, OnlyADateOfSixCharactersIsValidated) {
  Dialogue d("063023", 12, 6, 7, 23);
  // 4302 becomes 04302, five characters, so the box comes back without validation. Cancel then
  // ends the call, which leaves the label as it was before any validation.
  d.run.op.add({"input 4302", "Cancel", "OK"});
  EXPECT_THROW(clearing_questions_and_new_date(d.ctx, "the confirmation text"), CallEnded);
  EXPECT_EQ(d.run.lib.trace_label, "continue");
}

TEST(ClearingQuestions, AskedInsideAQuarterTitledWithTheConfirmation) {
  Dialogue d("121523", 12, 12, 1, 24);
  // Both flags must be set first, since a question is asked only about something due to be
  // cleared. December 15 is inside the quarter, so the operator decides; on December 31 below, the
  // same flags stand without a question.
  d.ctx.dates.clear_qtd = d.ctx.dates.clear_ytd = true;
  d.answer({"No", "Yes", "OK"});
  EXPECT_EQ(d.seen(), Seen({"the confirmation text: Do you want to clear QTD payroll ? ",
                            "the confirmation text: Do you want to clear YTD payroll/payee info ? ",
                            "input 013124"}));
  EXPECT_EQ(d.run.op.requests[0].buttons, Buttons::kYesNo);
  EXPECT_FALSE(d.ctx.dates.clear_qtd);
  EXPECT_TRUE(d.ctx.dates.clear_ytd);

  Dialogue quarter_end("123123", 12, 12, 1, 24);
  quarter_end.ctx.dates.clear_qtd = quarter_end.ctx.dates.clear_ytd = true;
  quarter_end.answer({"OK"});
  EXPECT_EQ(quarter_end.seen(), Seen({"input 013124"}));
  EXPECT_TRUE(quarter_end.ctx.dates.clear_qtd);
  EXPECT_TRUE(quarter_end.ctx.dates.clear_ytd);
}

TEST(ClearingQuestions, ANoStaysWhenTheNewDateSkipsTheQuarterEnd) {
  Dialogue d("031523", 12, 3, 4, 23);
  d.ctx.dates.clear_qtd = true;
  // March 15 to June 30 goes past the March quarter end, which would set the QTD flag again. The
  // operator's "No" has to be carried into the judgement of the date for the flag to stay false.
  d.answer({"No", "input 063023"});
  EXPECT_EQ(d.seen(),
            Seen({"the confirmation text: Do you want to clear QTD payroll ? ", "input 043023"}));
  EXPECT_EQ(d.ctx.dates.new_processing_date, "063023");
  EXPECT_EQ(d.ctx.dates.months_advanced, 3);
  EXPECT_FALSE(d.ctx.dates.clear_qtd);

  // Without the question a skipped quarter end clears.
  Dialogue asked_nothing("022823", 12, 2, 3, 23);
  // clear_qtd starts false here, so no question comes up and there is no "No" to respect. February
  // to April passes March, and the judgement sets the flag; YTD stays false because no December is
  // passed.
  asked_nothing.answer({"input 043023"});
  EXPECT_TRUE(asked_nothing.ctx.dates.clear_qtd);
  EXPECT_FALSE(asked_nothing.ctx.dates.clear_ytd);
}

}  // namespace
}  // namespace tq
