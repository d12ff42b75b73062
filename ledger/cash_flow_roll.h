#pragma once
// The roll of one cash-flow line's history over a close, as a rule on values: the
// cash-flow update reads the line, calls it and writes the result.

#include "ledger/history.h"

namespace tq {

struct CashFlowRollTerms {
  int periods = 12;           // N, 12 or 13
  bool first_period = false;  // the period closed is the first of a fiscal year
  int months_advanced = 1;    // to the new processing date; more than 1 shifts again
};

// The period just closed is the first of a fiscal year when the new period falls in
// the month after the first fiscal month (January after December).
bool closes_first_period(int first_fiscal_month, int new_period_month);

// The line's history moved one period back, with the period's amount taken in: in
// the first period of a fiscal year entry 1 starts afresh from it and the period's
// adjustments go to entry 2, the year before; otherwise both are added to entry 1.
// Each further month advanced moves the history back once more, repeating the
// latest cumulative amount. The period's credits take no part.
History roll_cash_flow_line(History history, double period_amount, double period_adjustments,
                            const CashFlowRollTerms& terms);

}  // namespace tq
