#pragma once
// The status screen ("Enter_function"): the state of the period before anything
// is changed, and the refusal while the employee or payee file is not updated.

#include <string>
#include <string_view>

namespace tq {

class CloseContext;
struct ControlValues;
struct PeriodValues;

struct StatusReport {
  std::string text;             // lines separated by CR LF
  bool update_missing = false;  // the employee or payee file is not updated
};

// The status text; control.journal_balance is taken as already rounded to cents.
StatusReport build_status_report(std::string_view processing_date, const ControlValues& control,
                                 const PeriodValues& period);

// Rounds the journal balance to cents, shows the report or refuses the close.
void status_screen(CloseContext& ctx);

}  // namespace tq
