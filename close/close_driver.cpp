#include "close/close_driver.h"

#include "close/close_context.h"
#include "close/confirmation.h"
#include "close/data_files.h"
#include "close/error_trap.h"
#include "close/initialisation.h"
#include "close/new_date.h"
#include "close/period_files.h"
#include "close/status_screen.h"
#include "ledger/ledger_close.h"
#include "payroll/payroll_close.h"
#include "records/cash_flow.h"
#include "records/receivables.h"

namespace tq {

namespace {

// The steps of one close, in order. The driver sets no trace label of its own: a
// failure in its own statements is reported under the step that ran last, and a
// lock met there is reported as well (DriverStatements).
void run_steps(CloseContext& ctx) {
  initialise(ctx);
  confirmation_screen(ctx, YtdDetailWarning::kInclude);
  open_data_files(ctx, BalanceCheck::kRefuse);
  status_screen(ctx);
  clearing_questions_and_new_date(ctx);
  {
    CloseContext::DriverStatements driver(ctx);
    ctx.close_all();
    if (!ctx.demo()) make_period_backups(ctx);
  }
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
    CloseContext::DriverStatements driver(ctx);
    ctx.close_all();
    if (!ctx.demo()) delete_period_files(ctx);
  }
  if (!ctx.demo() && ctx.dates.clear_ytd && ctx.payroll.terminated_employee) {
    terminate_employees(ctx);
  }
  {
    CloseContext::DriverStatements driver(ctx);
    write_default_client_file(ctx);
    delete_ytd_detail(ctx);
  }
  receivables_step(ctx);
  {
    CloseContext::DriverStatements driver(ctx);
    show_final_message(ctx);
    ctx.close_all();
    ctx.lib.client_name.clear();
  }
}

}  // namespace

void run_close(Platform& platform, LibraryValues& lib, const std::string& client_code) {
  CloseContext ctx(platform, lib);
  lib.client_code = client_code;
  try {
    run_steps(ctx);
  } catch (const Failure& failure) {
    run_error_trap(ctx, failure);
  } catch (const CallEnded&) {
    // the step that ended the call has shown its message
  }
  ctx.close_all();
}

}  // namespace tq
