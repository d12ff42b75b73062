/*
 * Ages balance histories and tells account kinds apart by number.
 */
#include "ledger/history.h"

#include "records/fields.h"

namespace tq {

void shift_history(History& history, int periods) {
  // Going down copies each entry before it is overwritten; periods may be at most 13.
  for (int k = periods; k >= 1; --k) history[k + 1] = history[k];
}

bool is_balance_sheet_account(const std::string& account, const std::string& first_income) {
  return fixed_width(account, 6) < fixed_width(first_income, 6);
}

}  // namespace tq
