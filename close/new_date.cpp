/*
 * Settles which payroll totals the close clears and which date it moves to. The dialogue prepares
 * a default date and asks its clearing questions, then repeats an input box until judge_new_date
 * accepts the text or a blank answer ends the call by throwing CallEnded. The date rules work on
 * their arguments alone; only the dialogue functions touch CloseContext, leaving their results in
 * ctx.dates and, for 13 periods, in ctx.period.new_period_month. Dates are MMDDYY text, so the
 * turn from 99 to 00 needs care wherever years are compared.
 */
#include "close/new_date.h"

#include <cmath>

#include "close/date_validation.h"
#include "context/close_context.h"
#include "records/date_text.h"
#include "records/fields.h"
#include "records/numbers.h"

namespace tq {

namespace {

constexpr std::string_view kNewDateLabel = "continue";
constexpr const char* kDatePrompt =
    "Confirm or Change the New Processing Date "
    "IF the NEW processing date is fine, then click OK. "
    "If you select cancel then the close period will be aborted. ";
constexpr const char* kDateTitle = "NEW Processing Date";

bool is_one_of(int value, std::initializer_list<int> values) {
  for (int v : values) {
    if (v == value) return true;
  }
  return false;
}

// Months counted from year 0, month 1 of a date; floor division keeps a damaged
// month 0 in the year before.
int floor_div(int value, int divisor) {
  // Division truncates toward zero, so a negative value with a remainder needs one less: -1 / 12
  // gives 0, and the correction makes it -1.
  const int q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}
int month_number(std::string_view date) {
  // The month counts from 0 here, which puts quarter and year borders on multiples of 3 and 12:
  // January 01 is 12, December 01 is 23.
  return 12 * date_year(date) + date_month(date) - 1;
}

bool is_quarter_last_day(std::string_view date) {
  const std::string mmdd = text_part(date, 0, 4);
  return mmdd == "0331" || mmdd == "0630" || mmdd == "0930" || mmdd == "1231";
}

// What the operator answered: a "No" turns the clearing off and keeps a skipped
// quarter (year) end from turning it on again.
struct ClearingAnswers {
  bool qtd_declined = false, ytd_declined = false;
};

ClearingAnswers clearing_questions(CloseContext& ctx, const std::string& title) {
  DateChoice& dates = ctx.dates;
  ClearingAnswers answers;
  // On a quarter's last day nothing is asked: the flags stay as they came and neither counts as
  // declined.
  if (is_quarter_last_day(ctx.client.processing_date)) return answers;
  const auto yes_to = [&](const char* question) {
    return ctx.ui().message_box(question, title, Buttons::kYesNo, Icon::kNone) == Answer::kYes;
  };
  // The box appears only while the flag is on, so a declined answer means the operator really was
  // asked.
  if (dates.clear_qtd && !yes_to("Do you want to clear QTD payroll ? ")) {
    answers.qtd_declined = true;
    dates.clear_qtd = false;
  }
  if (dates.clear_ytd && !yes_to("Do you want to clear YTD payroll/payee info ? ")) {
    answers.ytd_declined = true;
    dates.clear_ytd = false;
  }
  return answers;
}

void refuse_date(CloseContext& ctx, const char* message) {
  ctx.ui().beep();
  ctx.ui().message_box(message, "", Buttons::kOk, Icon::kNone);
}

}  // namespace

std::string twelve_period_default_date(int new_period_month, int year) {
  const int last_day = month_length(new_period_month, is_leap_year(year));
  return two_digits(new_period_month) + two_digits(last_day) + two_digits(year);
}

ThirteenPeriodDefault thirteen_period_default_date(std::string_view processing_date,
                                                   int current_period, int leap,
                                                   std::string_view fiscal_year_end_date,
                                                   bool clear_qtd, bool clear_ytd) {
  int month = date_month(processing_date);
  // The day may run past the month's end until the steps below carry it over: June 10 gives 38,
  // which becomes July 8.
  int day = date_day(processing_date) + 28;
  int year = date_year(processing_date);

  if (is_one_of(month, {4, 6, 9, 11}) && day > 30) {
    day -= 30;
    ++month;
  }
  // Tests the month as the step above left it, so a date carried out of a 30-day month still
  // reaches the quarter rule: June 30 gives 58, then July 28.
  if (is_one_of(month, {1, 3, 5, 7, 8, 10, 12}) || month > 12) {
    if (day > 31) {
      day -= 31;
      ++month;
    }
    // December 31, 99 arrives as month 13, day 28, and leaves as January 28, 00.
    if (month > 12) {
      month -= 12;
      ++year;
      if (year > 99) year -= 100;
    }
    if (is_one_of(month, {1, 4, 7, 10}) && day > 20) clear_qtd = true;
    // Holds whether clear_qtd came in set or was set just above, so this must follow the quarter
    // test.
    if (clear_qtd && month == 1) clear_ytd = true;
    // Thirteen periods of 28 days make 364, and leap (1 or 2) supplies the rest of the year:
    // December 31 gives January 28, then 29 or 30.
    if (current_period == 13) day += leap;
  }
  // The leap days are added after the carry, so an excess is cut off here, not carried: December 3
  // gives 31, plus 2 is 33, cut to 31.
  if (is_one_of(month, {1, 4, 7, 10, 12}) && day > 31) day = 31;
  if (is_one_of(month, {4, 6, 9, 11}) && day > 30) day = 30;
  // February is carried separately because its length depends on the year: February 10, 23 gives
  // 38, which becomes March 10.
  if (month == 2) {
    const int last_day = month_length(2, is_leap_year(year));
    if (day > last_day) {
      day -= last_day;
      ++month;
    }
  }

  ThirteenPeriodDefault result;
  result.new_period_month = static_cast<std::int16_t>(month);
  result.date = two_digits(month) + two_digits(day) + two_digits(year);
  result.clear_qtd = clear_qtd;
  result.clear_ytd = clear_ytd;

  // Within three days of the fiscal year-end (same year), the year-end date itself.
  // Compared as whole numbers kept in doubles: a damaged year-end date may spell a
  // number far beyond an int ("9E99").
  const double mmdd = std::trunc(numeric_value(text_part(result.date, 0, 4)));
  const double year_end_mmdd = std::trunc(numeric_value(text_part(fiscal_year_end_date, 0, 4)));
  // With real days a difference under 3 occurs only inside one month (0701 - 0630 is 71), so
  // new_period_month still fits the replaced date.
  if (std::fabs(mmdd - year_end_mmdd) < 3 &&
      text_part(result.date, 4, 2) == text_part(fiscal_year_end_date, 4, 2)) {
    result.date = std::string(fiscal_year_end_date);
  }
  return result;
}

std::int16_t proposed_new_period_month(const ClientSettings& client, const PeriodValues& period) {
  if (client.periods != 13) return period.new_period_month;
  // The clearing flags do not affect the month, the one value used here, so false is passed for
  // both.
  return thirteen_period_default_date(client.processing_date, period.current_period, period.leap,
                                      client.fiscal_year_end_date, false, false)
      .new_period_month;
}

std::int16_t months_between(std::string_view processing_date, std::string_view candidate) {
  int months = (date_month(candidate) + 12 * date_year(candidate)) -
               12 * date_year(processing_date) - date_month(processing_date);
  // From 123199 to 013100 the plain difference is -1199; adding 1200 makes it 1.
  if (text_part(processing_date, 4, 2) == "99" && text_part(candidate, 4, 2) == "00") {
    months += 1200;
  }
  return static_cast<std::int16_t>(months);
}

std::int16_t most_months_advanced(int periods, int current_period) {
  // A date past the first period of the next fiscal year would skip the year-end
  // close, which runs only when the period closed is the last of the year.
  return static_cast<std::int16_t>(current_period >= periods ? 1 : periods - current_period);
}

bool lands_in_later_quarter(std::string_view processing_date, int months_advanced) {
  // Adds the advance to the old month instead of reading the new date, so 99 to 00 still counts
  // forward: November 99 is 1198, plus 2 is 1200, quarter 400 against 399.
  const int from = month_number(processing_date);
  return floor_div(from + months_advanced, 3) > floor_div(from, 3);
}

bool lands_in_later_year(std::string_view processing_date, int months_advanced) {
  const int from = month_number(processing_date);
  return floor_div(from + months_advanced, 12) > floor_div(from, 12);
}

DateJudgement judge_new_date(const NewDateTerms& terms, std::string_view typed) {
  using Verdict = DateJudgement::Verdict;
  const std::string_view processing_date = terms.processing_date;
  DateJudgement judged;
  std::string candidate(typed);
  // Puts back one dropped leading zero: "13124" becomes "013124". Anything still not six long
  // keeps the initial verdict kNotADate.
  if (candidate.size() < 6) candidate = "0" + candidate;
  judged.next_proposal = candidate;
  if (candidate.size() != 6) return judged;
  judged.reached_validation = true;
  const bool valid = validate_date(candidate, typed) == kDateValid;
  judged.next_proposal = candidate;  // as the validation completed it
  if (!valid) return judged;

  std::int16_t months_advanced = months_between(processing_date, candidate);
  if (months_advanced < 1 && terms.periods == 13) {
    // 26 to 30 days on is the next period only within the same month; the same
    // days in an earlier month go backwards.
    const int days_on = date_day(candidate) - date_day(processing_date);
    // January 1 to January 29 is 0 months but 28 days, so it counts as one period on.
    if (months_advanced == 0 && days_on > 25 && days_on < 31) months_advanced = 1;
  }
  // Set ahead of the tests so that each early return below carries it; only acceptance replaces
  // it.
  judged.verdict = Verdict::kRefused;
  // For 12 periods this also turns down any other day of the processing month, since that advances
  // 0 months.
  if (months_advanced < 1) {
    judged.refusal = "Invalid DATE";
    return judged;
  }
  // The two skips below propose the date as typed again.
  if (months_advanced > most_months_advanced(terms.periods, terms.current_period)) {
    judged.refusal = "YOU CANNOT SKIP OVER YEAR-END";
    judged.next_proposal = std::string(typed);
    return judged;
  }
  if (months_advanced > 1 && terms.periods == 13) {
    judged.refusal = "YOU CANNOT SKIP periods With 13 period Client";
    judged.next_proposal = std::string(typed);
    return judged;
  }

  judged.verdict = Verdict::kAccepted;
  judged.next_proposal.clear();
  judged.new_processing_date = candidate;
  judged.months_advanced = months_advanced;
  // Skipping months past a quarter's (year's) end clears what that end would have.
  if (months_advanced > 1) {
    judged.clears_qtd =
        !terms.qtd_declined && lands_in_later_quarter(processing_date, months_advanced);
    judged.clears_ytd =
        !terms.ytd_declined && lands_in_later_year(processing_date, months_advanced);
  }
  return judged;
}

void clearing_questions_and_new_date(CloseContext& ctx, const std::string& confirmation_text) {
  ctx.trace(kNewDateLabel);
  const std::string& processing_date = ctx.client.processing_date;
  const int periods = ctx.client.periods;
  DateChoice& dates = ctx.dates;

  std::string default_date;
  if (periods == 12) {
    default_date = twelve_period_default_date(ctx.period.new_period_month, ctx.period.current_year);
  }
  // Must run before the 13-period rule, which takes the flags as the answers left them.
  const ClearingAnswers answers = clearing_questions(ctx, confirmation_text);
  if (periods == 13) {
    const ThirteenPeriodDefault proposal = thirteen_period_default_date(
        processing_date, ctx.period.current_period, ctx.period.leap,
        ctx.client.fiscal_year_end_date, dates.clear_qtd, dates.clear_ytd);
    dates.clear_qtd = proposal.clear_qtd;
    dates.clear_ytd = proposal.clear_ytd;
    ctx.period.new_period_month = proposal.new_period_month;
    default_date = proposal.date;
  }

  // The terms hold a view of ctx.client.processing_date, so that string must stay unchanged while
  // the loop runs.
  const NewDateTerms terms{processing_date, periods, ctx.period.current_period,
                           answers.qtd_declined, answers.ytd_declined};
  std::string candidate = default_date;
  for (;;) {
    candidate = ctx.ui().input_box(kDatePrompt, kDateTitle, candidate);
    // Files are closed before the message waits on the operator. The new date and its months are
    // not stored, but the clearing flags may already have changed.
    if (trim(candidate).empty()) {
      ctx.close_all();
      ctx.ui().message_box("Close Period aborted by user", "Returning to Menu", Buttons::kOk,
                           Icon::kNone);
      throw CallEnded{CloseOutcome::cancelled(Question::kNewProcessingDate)};
    }
    const DateJudgement judged = judge_new_date(terms, candidate);
    if (judged.reached_validation) ctx.trace(kDateValidationLabel);
    switch (judged.verdict) {
      case DateJudgement::Verdict::kAccepted:
        dates.new_processing_date = judged.new_processing_date;
        dates.months_advanced = judged.months_advanced;
        // A skipped end can only turn clearing on; false leaves the flag as the questions and the
        // default rule set it.
        if (judged.clears_qtd) dates.clear_qtd = true;
        if (judged.clears_ytd) dates.clear_ytd = true;
        return;
      case DateJudgement::Verdict::kNotADate:
        ctx.ui().beep();
        break;
      case DateJudgement::Verdict::kRefused:
        refuse_date(ctx, judged.refusal);
        break;
    }
    candidate = judged.next_proposal;
  }
}

}  // namespace tq
