#include "close/close_check.h"

#include <cstdint>
#include <string_view>

#include "close/close_driver.h"
#include "close/status_screen.h"
#include "context/close_context.h"
#include "payroll/employee_file.h"
#include "platform/look_only_file_system.h"
#include "records/date_text.h"
#include "records/employee_record.h"
#include "records/fields.h"
#include "records/index_entry.h"

namespace tq {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// The status screen's first lines count; the lines after them are its findings.
constexpr std::size_t kStatusCountLines = 4;

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const auto end = text.find(kCrLf);
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + kCrLf.size());
  }
}

// An operator who accepts whatever the close proposes and keeps what it is shown.
class AcceptingOperator : public Operator {
 public:
  Answer message_box(const std::string& text, const std::string& title, Buttons buttons,
                     Icon /*icon*/) override {
    last_title = title;
    last_text = text;
    if (answered_date) date_refusal = text;
    switch (buttons) {
      case Buttons::kYesNo:
        return Answer::kYes;  // the first button, as Enter gives it
      case Buttons::kOkCancel:
        // A file another program holds: the close would wait for it, a check does not.
        return text.starts_with(kLockRetryText) ? Answer::kCancel : Answer::kOk;
      case Buttons::kOk:
        break;
    }
    return Answer::kOk;
  }
  std::string input_box(const std::string& /*prompt*/, const std::string& /*title*/,
                        const std::string& default_text) override {
    // The date is proposed once; asked again, the proposal was not accepted.
    if (answered_date) {
      date_not_accepted = true;
      return "";
    }
    answered_date = true;
    proposed_date = default_text;
    return default_text;
  }
  void beep() override {}
  DialogEnd run_dialog(const DialogLayout& /*layout*/, DialogHandler& /*handler*/) override {
    return DialogEnd::kCancelled;
  }

  std::string last_title, last_text;
  bool answered_date = false, date_not_accepted = false;
  std::string proposed_date, date_refusal;  // the message shown after the proposal
};

// The message's first line is its headline; the rest up to the way back to the
// menu its detail, each line trimmed.
void take_message(CloseCheck& check, const std::string& title, const std::string& text) {
  check.title = title;
  check.message = text;
  for (std::string line : lines_of(text)) {
    if (const auto cut = line.find("-- Click OK to exit"); cut != std::string::npos) {
      line.resize(cut);
    }
    line = trim(line);
    if (line.empty() || line == "Click OK to return to menu") continue;
    if (check.headline.empty()) {
      check.headline = line;
    } else {
      if (!check.detail.empty()) check.detail += ' ';
      check.detail += line;
    }
  }
}

// The report status lines the close shows after its counts.
std::vector<std::string> status_findings(const CloseContext& ctx) {
  std::vector<std::string> findings;
  const StatusReport report =
      build_status_report(ctx.client.processing_date, ctx.control, ctx.period);
  const std::vector<std::string> lines = lines_of(report.text);
  for (std::size_t i = kStatusCountLines; i < lines.size(); ++i) {
    const std::string line = trim(lines[i]);
    if (!line.empty()) findings.push_back(line);
  }
  return findings;
}

// Whether the employee update would find an employee who left: with the
// year-to-date figures cleared, the close then removes the terminated employees.
bool an_employee_left(CloseContext& ctx) {
  using namespace employee_files;
  bool left = false;
  try {
    ctx.open(kIndexSlot, kIndex, index_entry::kLength);
    ctx.open(kRecordSlot, kRecords, employee::kLength);
    const std::int16_t count = ctx.entry_count(kIndexSlot);
    for (int entry = 1; entry <= count && !left; ++entry) {
      const std::int16_t record_number =
          get_i16(ctx.read(kIndexSlot, entry), index_entry::kRecordNumber);
      if (record_number != 0) left = read_employee(ctx, record_number).left;
    }
  } catch (const Failure&) {
    // the update itself would meet it; the removal is not foreseen then
  } catch (const CallEnded&) {
  }
  try {
    ctx.close_all();
  } catch (const Failure&) {
  }
  return left;
}

void take_ready(CloseCheck& check, CloseContext& ctx) {
  check.period = two_digits(ctx.period.current_period);
  check.new_processing_date = ctx.dates.new_processing_date;
  check.clears_qtd = ctx.dates.clear_qtd;
  check.clears_ytd = ctx.dates.clear_ytd;
  check.erases_ytd_detail = ctx.period.new_period_month == ctx.period.first_fiscal_month;
  check.removes_terminated = !ctx.demo() && ctx.dates.clear_ytd && an_employee_left(ctx);
  check.clears_unfinished = ctx.check_notes.mark_cleared;
  check.unprinted = status_findings(ctx);
}

}  // namespace

CloseCheck check_close(FileSystem& files, const std::string& client_code) {
  LookOnlyFileSystem look_only(files);
  AcceptingOperator ui;
  Platform platform{look_only, ui};
  LibraryValues lib;
  lib.client_code = client_code;
  CloseContext ctx(platform, lib);

  CloseCheck check;
  check.outcome = run_close_checks_only(ctx);
  check.client_name = lib.client_name;
  switch (check.outcome.end) {
    case CloseEnd::kCompleted:
    case CloseEnd::kDemo:
      check.verdict = CloseCheck::Verdict::kReady;
      take_ready(check, ctx);
      break;
    case CloseEnd::kRecovered:
      check.verdict = CloseCheck::Verdict::kFinishesClose;
      check.finished_period = ctx.check_notes.finished_period;
      check.finished_date = ctx.check_notes.finished_date;
      break;
    case CloseEnd::kRefused:
      check.verdict = CloseCheck::Verdict::kRefused;
      take_message(check, ui.last_title, ui.last_text);
      check.damage = ctx.check_notes.damage;
      if (check.outcome.refusal == Refusal::kPayrollNotUpdated) {
        check.unprinted = status_findings(ctx);
        for (const std::string& line : check.unprinted) {
          if (line.find("file not update") == std::string::npos) continue;
          check.detail += (check.detail.empty() ? "" : "; ") + line;
        }
      }
      break;
    case CloseEnd::kCancelled:
      if (check.outcome.question == Question::kNewProcessingDate) {
        check.verdict = CloseCheck::Verdict::kDateRefused;
        check.message = ui.date_refusal;
        check.headline =
            ui.date_refusal.empty() ? "The proposed date is not a date" : trim(ui.date_refusal);
        check.detail = "(the proposed new processing date " + shown_date(ui.proposed_date) + ")";
      } else {
        // The check answers OK to the confirmation: only a held file is given up.
        check.verdict = CloseCheck::Verdict::kHeldFile;
        take_message(check, ui.last_title, ui.last_text);
      }
      break;
    case CloseEnd::kErrorTrap:
      check.verdict = CloseCheck::Verdict::kError;
      take_message(check, ui.last_title, ui.last_text);
      break;
  }
  return check;
}

}  // namespace tq
