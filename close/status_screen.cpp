/*
 * Shows the operator the state of the period and stops the close while payroll updates are
 * outstanding. status_screen rounds the balance, has build_status_report compose the text and
 * judge the updates, then either displays it or throws CallEnded. The employee and payee counts
 * must be filled in beforehand: at 0 they hide the payroll lines and let the update checks pass.
 */
#include "close/status_screen.h"

#include "close/initialisation.h"
#include "context/close_context.h"
#include "records/date_text.h"
#include "records/numbers.h"

namespace tq {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr std::string_view kStatusScreenLabel = "Enter_function";

bool printed(const std::string& report_flags, std::size_t position) {
  // Positions count from 1, and a flag string too short to reach the position counts as not
  // printed.
  return report_flags.size() >= position && report_flags[position - 1] == 'P';
}

}  // namespace

StatusReport build_status_report(std::string_view processing_date, const ControlValues& control,
                                 const PeriodValues& period) {
  const std::string& flags = control.report_flags;
  StatusReport report;
  std::string& text = report.text;

  text = " Current period: " + text_part(processing_date, 0, 2) + "/" +
         text_part(processing_date, 2, 2) + "/" + text_part(processing_date, 4, 2) + kCrLf;
  text += format_mask(control.journal_entry_count, "####") + " Current Transactions" + kCrLf;
  // The exact comparison with 0 relies on the caller's rounding; an unrounded 0.004 would be
  // reported as out of balance.
  if (control.journal_balance == 0) {
    text += std::string(" In Balance") + kCrLf;
  } else {
    text += "Out of Balance By $" + format_mask(control.journal_balance, "###,###.##") + kCrLf;
  }
  text += format_mask(period.employee_count, "####") + " Employee Records" + kCrLf;

  // The W-2 reminder applies in January and February and on December 31 only.
  const bool w2_season =
      date_month(processing_date) < 3 || text_part(processing_date, 0, 4) == "1231";
  const bool employees = period.employee_count != 0;
  const struct {
    const char* line;
    bool shown;
  } lines[] = {
      {" Financial Statements not printed", !printed(flags, 1)},
      {" Detailed  Ledger not printed", !printed(flags, 4)},
      {" Journal Transactions nor printed", !printed(flags, 5)},
      {" Trial Balance not printed", !printed(flags, 8)},
      {" W-2s not printed", !printed(flags, 20) && w2_season},
      {" Payroll Register not printed", employees && !printed(flags, 6)},
      {" Gross Profit Analysis not printed",
       control.gross_profit_index_count != 0 && !printed(flags, 2)},
      {" Cash Flow//C_I.P. not printed", control.cash_flow_index_count != 0 && !printed(flags, 3)},
      {" QTD Payroll Report not printed", employees && !printed(flags, 7)},
  };
  // The table's order is the order on the screen.
  for (const auto& line : lines) {
    if (line.shown) text += std::string(line.line) + kCrLf;
  }
  // Unlike the reminders above, this and the next check also block the close, and only when there
  // are records to update.
  if (!printed(flags, 16) && period.payee_count != 0) {
    text += std::string(" Payee file not updates") + kCrLf;
    report.update_missing = true;
  }
  if (!printed(flags, 15) && employees) {
    text += " Employee file not updated";  // the last line has no CR LF
    report.update_missing = true;
  }
  return report;
}

void status_screen(CloseContext& ctx) {
  ctx.trace(kStatusScreenLabel);
  ctx.close(kScratchSlot);
  // Rounds the stored value itself, so later readers of ctx.control see cents too.
  ctx.control.journal_balance = round_half_even(ctx.control.journal_balance, 2);
  const StatusReport report =
      build_status_report(ctx.client.processing_date, ctx.control, ctx.period);
  // The refusal replaces the report: the text is dropped, files are closed before the message, and
  // the throw ends the call.
  if (report.update_missing) {
    ctx.close_all();
    ctx.ui().message_box("You must update the Employee/Payee files first", "Return to Menu",
                         Buttons::kOk, Icon::kNone);
    throw CallEnded{CloseOutcome::refused(Refusal::kPayrollNotUpdated)};
  }
  ctx.ui().message_box(report.text, "Report Status", Buttons::kOk, Icon::kNone);
}

}  // namespace tq
