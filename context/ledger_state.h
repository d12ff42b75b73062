#pragma once
// What the ledger close steps share: the journal list and what the roll-forward
// gathers for the capital pass.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/journal_line.h"

namespace tq {

struct JournalListEntry {
  std::string code;     // 4 characters as stored (not upper-cased)
  std::string account;  // 6 characters as stored
  std::int16_t record_number = 0;
};

// What the roll of the accounts gathers for the capital closing account.
struct CapitalGathering {
  // Entry 1 of every balance-sheet account after its roll, the capital account's own
  // included.
  double balance_sheet_total = 0;
  std::array<double, 15> carry{};  // by history entry, 1..14
  double older_carry = 0;
  // The capital account's period debits + credits, already in its entry 1.
  double capital_period_amount = 0;
};

struct LedgerState {
  std::vector<JournalListEntry> journal_list;  // no fixed limit

  CapitalGathering gathered;  // by the roll-forward, for the capital pass
  std::int32_t capital_record = 0;
};

}  // namespace tq
