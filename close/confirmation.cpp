#include "close/confirmation.h"

#include "close/new_date.h"
#include "context/close_context.h"
#include "records/date_text.h"

namespace tq {

namespace {

constexpr std::string_view kConfirmationLabel = "screen_display";
constexpr const char* kCrLf = "\r\n";

// The close erases the year-to-date detail when the new period is the first of
// the fiscal year; the warning goes with the period the date dialogue proposes.
bool will_erase_ytd_detail(const CloseContext& ctx) {
  const std::string& code = ctx.client.ytd_detail_code;
  return (code == "S" || code == "A") &&
         proposed_new_period_month(ctx) == ctx.period.first_fiscal_month;
}

}  // namespace

void confirmation_screen(CloseContext& ctx, YtdDetailWarning ytd_warning) {
  ctx.trace(kConfirmationLabel);
  DateChoice& dates = ctx.dates;
  const int month = date_month(ctx.client.processing_date);
  const int day = date_day(ctx.client.processing_date);

  std::string text = std::string("This option:  Clears the Journal Posting Transaction file,") +
                     kCrLf + "Updates the Chart of Accounts," + kCrLf +
                     "Updates CIP/Cash flow file " + kCrLf +
                     "Changes the processing date, to prepare for a new month." + kCrLf +
                     "Current amounts in employee and payee files will be cleared";
  if ((month == 3 || month == 6 || month == 9 || month == 12) && day > 7) {
    dates.clear_qtd = true;
    text += std::string(kCrLf) + "Quarter-to-Date payroll WILL BE CLEARED from the employee file.";
    if (month == 12) text += std::string(kCrLf) + "Year-to-Date payroll WILL ALSO BE CLEARED.";
  }
  if (month == 12 && day > 7) {
    dates.clear_ytd = true;
    dates.clear_qtd = true;
    text += std::string(kCrLf) + " Year-to-Date amounts in the PAYEE file WILL ALSO BE CLEARED.";
  }
  if (ytd_warning == YtdDetailWarning::kInclude && will_erase_ytd_detail(ctx)) {
    text += std::string(kCrLf) +
            " YTD DETAIL (from YTD Files -- NOT Chart of Accounts) WILL BE ERASED." + kCrLf +
            "IF you want a PRINT-out of this information AND have" + kCrLf +
            " not done it, EXIT NOW and select the Print YTD from the MENU.   ";
  }
  text += std::string(kCrLf) + " HAVE YOU UPDATED THE EMPLOYEE AND PAYEE FILES ?    " + kCrLf +
          " Journal Notes (if any) will be erased.             " + kCrLf +
          " Journal posting tracking file will be erased.      ";
  dates.message_text = text;

  if (ctx.ui().message_box(text, ctx.client.close_title, Buttons::kOkCancel, Icon::kNone) !=
      Answer::kOk) {
    ctx.close_all();
    throw CallEnded{CloseOutcome::cancelled(Question::kConfirmation)};
  }
}

}  // namespace tq
