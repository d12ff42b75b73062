/*
 * Builds the text of the box shown before the close goes on, and ends the call unless the operator
 * answers OK. One function turns the processing date and a warning flag into the text and two
 * clearing flags, and another decides whether the warning applies. The screen function joins the
 * two, copies the flags into the context and asks.
 */
#include "close/confirmation.h"

#include "close/new_date.h"
#include "context/close_context.h"
#include "records/date_text.h"

namespace tq {

namespace {

constexpr std::string_view kConfirmationLabel = "screen_display";
constexpr const char* kCrLf = "\r\n";

}  // namespace

ConfirmationText confirmation_text(std::string_view processing_date, bool ytd_detail_erased) {
  const int month = date_month(processing_date);
  const int day = date_day(processing_date);
  ConfirmationText result;
  std::string& text = result.text;

  text = std::string("This option:  Clears the Journal Posting Transaction file,") + kCrLf +
         "Updates the Chart of Accounts," + kCrLf + "Updates CIP/Cash flow file " + kCrLf +
         "Changes the processing date, to prepare for a new month." + kCrLf +
         "Current amounts in employee and payee files will be cleared";
  // Both the month and a day after the 7th are needed: March 31 sets clears_qtd, March 7 does not,
  // and December 31 sets this flag and the yearly one below.
  if ((month == 3 || month == 6 || month == 9 || month == 12) && day > 7) {
    result.clears_qtd = true;
    text += std::string(kCrLf) + "Quarter-to-Date payroll WILL BE CLEARED from the employee file.";
    if (month == 12) text += std::string(kCrLf) + "Year-to-Date payroll WILL ALSO BE CLEARED.";
  }
  if (month == 12 && day > 7) {
    result.clears_ytd = true;
    text += std::string(kCrLf) + " Year-to-Date amounts in the PAYEE file WILL ALSO BE CLEARED.";
  }
  if (ytd_detail_erased) {
    text += std::string(kCrLf) +
            " YTD DETAIL (from YTD Files -- NOT Chart of Accounts) WILL BE ERASED." + kCrLf +
            "IF you want a PRINT-out of this information AND have" + kCrLf +
            " not done it, EXIT NOW and select the Print YTD from the MENU.   ";
  }
  text += std::string(kCrLf) + " HAVE YOU UPDATED THE EMPLOYEE AND PAYEE FILES ?    " + kCrLf +
          " Journal Notes (if any) will be erased.             " + kCrLf +
          " Journal posting tracking file will be erased.      ";
  return result;
}

bool erases_ytd_detail(std::string_view ytd_detail_code, int new_period_month,
                       int first_fiscal_month) {
  return (ytd_detail_code == "S" || ytd_detail_code == "A") &&
         new_period_month == first_fiscal_month;
}

std::string confirmation_screen(CloseContext& ctx, YtdDetailWarning ytd_warning) {
  // With kLeaveOut the && below stops at its first operand, so ctx.period is not read.
  ctx.trace(kConfirmationLabel);
  // The warning goes with the period the date dialogue will propose.
  const bool ytd_detail_erased =
      ytd_warning == YtdDetailWarning::kInclude &&
      erases_ytd_detail(ctx.client.ytd_detail_code,
                        proposed_new_period_month(ctx.client, ctx.period),
                        ctx.period.first_fiscal_month);
  const ConfirmationText shown = confirmation_text(ctx.client.processing_date, ytd_detail_erased);
  // The flags are only ever switched on here; one that is already true stays true whatever the
  // date.
  if (shown.clears_qtd) ctx.dates.clear_qtd = true;
  if (shown.clears_ytd) ctx.dates.clear_ytd = true;

  // Every answer but OK counts as a cancel. CallEnded carries the outcome up to run_call, which
  // returns it as the result of the close.
  if (ctx.ui().message_box(shown.text, ctx.client.close_title, Buttons::kOkCancel, Icon::kNone) !=
      Answer::kOk) {
    ctx.close_all();
    throw CallEnded{CloseOutcome::cancelled(Question::kConfirmation)};
  }
  return shown.text;
}

}  // namespace tq
