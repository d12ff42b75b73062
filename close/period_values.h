#pragma once
// The period values the close derives from the client's settings: which period the
// processing date ends, the month of the period that follows, the fiscal year's
// first month, and whether the period closed is the year's last.

#include "context/close_context.h"

namespace tq {

struct DerivedPeriod {
  PeriodValues values;     // the employee and payee counts are left 0
  bool period_end = true;  // false: a 13-period processing date that ends no period
};

DerivedPeriod derive_period_values(const ClientSettings& client);

}  // namespace tq
