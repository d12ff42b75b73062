#pragma once
// The amounts the ledger close will store in the chart of accounts, worked out
// before it changes anything: every account's roll with the prior-period
// adjustments spread into it, the capital pass, and the reversing and recurring
// lines posted to their accounts, each through the same rules and the same packed
// fields as the close itself, on the records as they are. An amount that no packed
// field can hold would otherwise end the close half-way, after the first accounts
// are written.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "context/ledger_state.h"
#include "ledger/account_roll.h"
#include "ledger/adjustment_check.h"
#include "records/journal_line.h"

namespace tq {

struct IndexedAccount {
  std::string account;  // the index entry's 6 characters
  std::int16_t record_number = 0;
};

// A line of the journal list with the journal record it names.
struct ListedLine {
  JournalListEntry entry;
  JournalLine line;
};

struct LedgerToClose {
  std::vector<IndexedAccount> index;  // the entries the close takes, in index order
  // The chart of accounts as it is, record n at (n - 1) * its length; a record
  // past its end, or cut by it, reads as zeros there.
  std::vector<std::uint8_t> chart;
  std::vector<ListedLine> journal_list;  // in journal order
  RollTerms terms;
  AdjustmentCalendar calendar;
  std::string capital_account;       // 6 characters
  std::string first_income_account;  // 6 characters
};

// The first amount the close would fail to store, in the order the close stores
// them.
struct AmountTooLarge {
  std::int16_t journal_line = 0;  // the line that takes it past; 0: the account's own amounts
  std::string code;               // of that line, as stored
  std::string account;            // the index entry's account
  std::int16_t record_number = 0;
};

// An adjustment, reversing or recurring line is named when the account's amounts
// fit without it; of an account's adjustments, the first one, in list order, that
// takes them past.
std::optional<AmountTooLarge> first_amount_too_large(const LedgerToClose& ledger);

}  // namespace tq
