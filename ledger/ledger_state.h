#pragma once
// What the ledger close steps share: the journal list, the last journal record
// read, and the adjustment and capital working values of the roll-forward.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tq {

struct JournalListEntry {
  std::string code;     // 4 characters as stored (not upper-cased)
  std::string account;  // 6 characters as stored
  std::int16_t record_number = 0;
};

struct JournalFields {
  std::string code, date, reference, description, account;
  double amount = 0;
};

struct LedgerState {
  std::vector<JournalListEntry> journal_list;  // no fixed limit
  JournalFields journal;                       // the record read last

  std::array<double, 15> slots{};  // adjustment slots 1..14
  double older_adjustments = 0;
  double running_total = 0;
  std::int16_t last_distance = 0;
  bool read_only = false;  // adjustment check only reads the journal record

  double balance_sheet_total = 0;
  std::array<double, 15> capital_carry{};  // 1..14
  double older_capital_carry = 0;
  std::int32_t capital_record = 0;
  // The capital account's period debits + credits as the roll-forward added them to
  // its entry 1; the capital pass takes them out of entry 2 after its shift.
  double capital_period_amount = 0;
};

}  // namespace tq
