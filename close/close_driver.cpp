#include "close/close_driver.h"

#include "close/close_commit.h"
#include "close/confirmation.h"
#include "close/damaged_books.h"
#include "close/error_trap.h"
#include "close/files_to_change.h"
#include "close/initialisation.h"
#include "close/new_date.h"
#include "close/period_files.h"
#include "close/receivables.h"
#include "close/status_screen.h"
#include "context/close_context.h"
#include "context/close_mark.h"
#include "context/data_files.h"
#include "ledger/cash_flow_update.h"
#include "ledger/ledger_close.h"
#include "payroll/payroll_close.h"

namespace tq {

namespace {

// The steps of one close, in order: its checks, then its changes. The driver sets
// no trace label of its own: a failure in its own statements is reported under the
// step that ran last, and a lock met there is reported as well (LocksReported).
void run_steps(CloseContext& ctx) {
  run_close_checks(ctx);
  {
    CloseContext::LocksReported driver(ctx);
    ctx.close_all();
    if (!ctx.demo()) make_period_backups(ctx);
  }
  // From here to the commit the client's files change only in the staged image.
  ctx.begin_staging();
  open_data_files(ctx, BalanceCheck::kRefuse);

  reset_check_control_and_back_up(ctx);
  collect_journal_list(ctx);
  roll_forward(ctx);
  capital_pass(ctx);
  carry_forward_and_complete(ctx);

  update_cip(ctx);
  update_employees(ctx);
  update_payees(ctx);
  ctx.arm_trap();  // in demo mode the trap has been off since the prior-period backup

  {
    CloseContext::LocksReported driver(ctx);
    ctx.close_all();
    if (!ctx.demo()) delete_period_files(ctx);
  }
  if (!ctx.demo() && ctx.dates.clear_ytd && ctx.payroll.terminated_employee) {
    terminate_employees(ctx);
  }
  {
    CloseContext::LocksReported driver(ctx);
    write_default_client_file(ctx);
    delete_ytd_detail(ctx);
  }
  receivables_step(ctx);
  commit_close(ctx);  // the last change is worked out: all of them reach the disk
  {
    CloseContext::LocksReported driver(ctx);
    show_final_message(ctx);
    ctx.close_all();
    ctx.lib.client_name.clear();
  }
}

// One call: the steps given, each way out of them as the close ends its call.
CloseOutcome run_call(CloseContext& ctx, void (*steps)(CloseContext&)) {
  LibraryValues& lib = ctx.lib;
  CloseOutcome outcome;
  try {
    steps(ctx);
    outcome = CloseOutcome::completed(ctx.demo());
  } catch (const Failure& caught) {
    // Records still gathered were written before whatever failed: a failure of
    // theirs is the one that came first.
    Failure failure = caught;
    try {
      ctx.settle();
    } catch (const Failure& earlier) {
      failure = earlier;
    }
    // Before the commit record nothing reached the books: the staged image goes.
    const Books books = ctx.committed ? Books::kCommitted : Books::kUnchanged;
    if (!ctx.committed) discard_staged_close(ctx);
    run_error_trap(ctx, failure, books);
    outcome = CloseOutcome::error_trap(failure.code(), lib.trace_label, books);
  } catch (const CallEnded& ended) {
    // the step that ended the call has shown its message
    if (!ctx.committed) discard_staged_close(ctx);
    outcome = ended.outcome;
  }
  ctx.close_all();
  return outcome;
}

}  // namespace

void run_close_checks(CloseContext& ctx) {
  initialise(ctx);
  const std::string confirmation = confirmation_screen(ctx, YtdDetailWarning::kInclude);
  open_data_files(ctx, BalanceCheck::kRefuse);
  status_screen(ctx);
  clearing_questions_and_new_date(ctx, confirmation);
  refuse_unwritable_removal_files(ctx);
  refuse_amounts_too_large(ctx);
}

CloseOutcome run_close(Platform& platform, LibraryValues& lib, const std::string& client_code) {
  CloseContext ctx(platform, lib);
  lib.client_code = client_code;
  return run_call(ctx, run_steps);
}

CloseOutcome run_close_checks_only(CloseContext& ctx) {
  ctx.check_only = true;  // the initialisation stages the client's files from its start
  return run_call(ctx, run_close_checks);
}

}  // namespace tq
