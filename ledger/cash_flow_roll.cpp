/*
 * Shifts a line's history first and only then takes in the closed period's amounts, so they land
 * in the new latest entry.
 */
#include "ledger/cash_flow_roll.h"

namespace tq {

bool closes_first_period(int first_fiscal_month, int new_period_month) {
  const int following = first_fiscal_month >= 12 ? 1 : first_fiscal_month + 1;
  return new_period_month == following;
}

History roll_cash_flow_line(History history, double period_amount, double period_adjustments,
                            const CashFlowRollTerms& terms) {
  shift_history(history, terms.periods);
  if (terms.first_period) {
    history[1] = period_amount;
    history[2] += period_adjustments;
  } else {
    history[1] += period_amount + period_adjustments;
  }
  // With months_advanced at 3 this runs twice; at 1 or less, not at all.
  for (int skipped = 1; skipped < terms.months_advanced; ++skipped) {
    shift_history(history, terms.periods);
  }
  return history;
}

}  // namespace tq
