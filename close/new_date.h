#pragma once
// The clearing questions and the new-processing-date dialogue, and the date rules
// they follow: the default dates of 12- and 13-period clients, the months a new
// date advances, and which dates are refused.

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class CloseContext;
struct ClientSettings;
struct PeriodValues;

// 12-period default: the last day of the new period month in year (two digits).
std::string twelve_period_default_date(int new_period_month, int year);

// 13-period default: 28 days after the processing date, kept off the days just
// before the fiscal year-end date. Landing in the first weeks of a quarter turns
// the quarter-to-date clearing on (and year-to-date in January).
struct ThirteenPeriodDefault {
  std::string date;
  std::int16_t new_period_month = 0;
  bool clear_qtd = false, clear_ytd = false;  // the flags after the rule
};
ThirteenPeriodDefault thirteen_period_default_date(std::string_view processing_date,
                                                   int current_period, int leap,
                                                   std::string_view fiscal_year_end_date,
                                                   bool clear_qtd, bool clear_ytd);

// The new period month that the date dialogue will propose (and that the close
// later tests for the year-to-date detail deletion).
std::int16_t proposed_new_period_month(const ClientSettings& client, const PeriodValues& period);

// Months from the processing date to a six-digit candidate (99 to 00 counts as a
// year on).
std::int16_t months_between(std::string_view processing_date, std::string_view candidate);

// The most months a new date may advance: up to the fiscal year's last period, and
// one period when the period being closed is the last of the year.
std::int16_t most_months_advanced(int periods, int current_period);

// Whether a new date months_advanced on lies in a later calendar quarter (year)
// than the processing date.
bool lands_in_later_quarter(std::string_view processing_date, int months_advanced);
bool lands_in_later_year(std::string_view processing_date, int months_advanced);

// What the date dialogue knows when it judges a date the operator typed.
struct NewDateTerms {
  std::string_view processing_date;  // MMDDYY
  int periods = 12;                  // 12 or 13
  int current_period = 1;
  // "No" to a clearing question: a skipped quarter (year) end clears nothing then.
  bool qtd_declined = false, ytd_declined = false;
};

// The judgement of one date typed into the dialogue (not blank).
struct DateJudgement {
  enum class Verdict {
    kAccepted,
    kNotADate,  // not six characters once completed, or no valid date: a beep
    kRefused,   // a valid date the close cannot move to: a beep and the refusal
  };
  Verdict verdict = Verdict::kNotADate;
  // Six characters once a zero is put in front of a shorter text: the date went
  // through the validation (whose trace label the dialogue then stores).
  bool reached_validation = false;
  const char* refusal = "";   // kRefused: the message shown
  std::string next_proposal;  // not accepted: the default text of the next input box
  // kAccepted:
  std::string new_processing_date;
  std::int16_t months_advanced = 0;
  bool clears_qtd = false, clears_ytd = false;  // the end of a quarter (year) is skipped
};

DateJudgement judge_new_date(const NewDateTerms& terms, std::string_view typed);

// The clearing questions, titled with the text of the confirmation screen, and the
// date dialogue ("continue"). Ends the call when the operator cancels the date.
void clearing_questions_and_new_date(CloseContext& ctx, const std::string& confirmation_text);

}  // namespace tq
