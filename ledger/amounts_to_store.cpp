#include "ledger/amounts_to_store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "context/working_copy.h"
#include "ledger/history.h"
#include "platform/ascii.h"
#include "platform/failure.h"
#include "records/account_record.h"
#include "records/fields.h"
#include "records/packed_amount.h"

namespace tq {

namespace {

using Record = std::span<std::uint8_t>;
using RecordView = std::span<const std::uint8_t>;

// The chart of accounts as the close leaves it, record by record, as far as it got:
// the records up to the highest number an entry names in one buffer, kLength bytes
// each. A number below 1 (none the close asks for) reads as zeros of its own.
class Chart {
 public:
  explicit Chart(const LedgerToClose& ledger) {
    for (const IndexedAccount& entry : ledger.index) {
      highest_ =
          std::max(highest_, static_cast<std::size_t>(std::max<int>(entry.record_number, 0)));
    }
    const std::size_t length = highest_ * account::kLength;
    bytes_.assign(ledger.chart.begin(), ledger.chart.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                   ledger.chart.size(), length)));
    bytes_.resize(length, 0);
  }

  Record at(std::int16_t number) {
    if (number < 1 || static_cast<std::size_t>(number) > highest_) return extra_[number];
    return Record(bytes_).subspan(static_cast<std::size_t>(number - 1) * account::kLength,
                                  account::kLength);
  }

 private:
  std::size_t highest_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::map<std::int16_t, std::array<std::uint8_t, account::kLength>> extra_;
};

bool r_marked(RecordView record) {
  return is_r_marked(std::string(text_at(record, account::kTypeCodes)));
}

History history_of(RecordView record, int periods) {
  History history{};
  for (int k = 1; k <= periods + 1; ++k) {
    history[static_cast<std::size_t>(k)] =
        get_amount(record, account::kHistory, static_cast<std::size_t>(k));
  }
  return history;
}

// Whether the field takes the amounts; if so, they are stored into the record.
bool stored(Record record, PackedField field, std::span<const double> amounts) {
  try {
    put_amounts(record, field, amounts);
  } catch (const Failure& failure) {
    if (failure.code() != code::kOverflow) throw;
    return false;
  }
  return true;
}

// WRITECOA's history: entries 1..N+1, a 12-period record ending in a zero amount;
// the current amounts leave the close as zero.
// A refused amount leaves the record as it was: put_amounts stores a field whole or
// not at all, and zeros always fit.
bool write_rolled(Record record, const History& history, int periods) {
  if (!stored(record, account::kHistory,
              std::span<const double>(history.data() + 1, static_cast<std::size_t>(periods + 1)))) {
    return false;
  }
  const double zeros[3] = {0, 0, 0};
  put_amounts(record, account::kCurrent, zeros);
  return true;
}

// Whether write_rolled would store the history.
bool rolled_fits(const History& history, int periods) {
  const std::size_t given =
      std::min(static_cast<std::size_t>(periods + 1), account::kHistory.count);
  return std::all_of(history.begin() + 1, history.begin() + 1 + static_cast<std::ptrdiff_t>(given),
                     amount_fits);
}

struct AccountRoll {
  const LedgerToClose& ledger;
  const IndexedAccount& entry;
  AccountKind kind;
  std::vector<const ListedLine*> adjustments;  // its "PADJ" lines, in list order

  // The roll with the first `taken` adjustments spread, as the roll-forward rolls.
  RolledAccount roll(RecordView record, std::size_t taken, const CapitalGathering& gathered) const {
    AccountToRoll account;
    account.kind = kind;
    account.capital = entry.account == ledger.capital_account;
    account.history = history_of(record, ledger.terms.periods);
    double debits = get_amount(record, account::kCurrent, 1);
    for (std::size_t i = 0; i < taken; ++i) {
      const JournalLine& line = adjustments[i]->line;
      const AdjustmentPlace place =
          place_adjustment(ledger.calendar, line.date, kind == AccountKind::kIncomeStatement);
      switch (place.kind) {
        case AdjustmentPlace::Kind::kPeriodClosed:
          debits += line.amount;
          break;
        case AdjustmentPlace::Kind::kPeriodsBack:
          account.adjustments.by_period[static_cast<std::size_t>(place.entry)] += line.amount;
          break;
        case AdjustmentPlace::Kind::kOlder:
          account.adjustments.older += line.amount;
          break;
      }
    }
    account.period_amount = debits + get_amount(record, account::kCurrent, 2);
    return roll_account(account, ledger.terms, gathered);
  }

  bool fits(RecordView record, std::size_t taken, const CapitalGathering& gathered) const {
    std::vector<std::uint8_t> written(record.begin(), record.end());
    return write_rolled(written, roll(record, taken, gathered).history, ledger.terms.periods);
  }
};

}  // namespace

std::optional<AmountTooLarge> first_amount_too_large(const LedgerToClose& ledger) {
  const int periods = ledger.terms.periods;
  Chart chart(ledger);
  CapitalGathering gathered;
  std::int16_t capital_record = 0;

  // Each account's "PADJ" lines, in list order, gathered in one pass over the list.
  std::unordered_map<std::string, std::vector<const ListedLine*>> adjustments_of;
  for (const ListedLine& listed : ledger.journal_list) {
    if (ascii_upper(listed.entry.code) == "PADJ" && listed.entry.record_number != 0) {
      adjustments_of[fixed_width(listed.entry.account, 6)].push_back(&listed);
    }
  }

  const auto carried = [](const ListedLine& listed) {
    const std::string code = ascii_upper(listed.entry.code);
    return (code == "REVJ" || code == "RECJ") && listed.entry.record_number != 0;
  };
  // The first index entry of each account a carried line names.
  std::unordered_map<std::string, std::optional<std::int16_t>> first_entries;
  for (const ListedLine& listed : ledger.journal_list) {
    if (carried(listed)) first_entries.try_emplace(fixed_width(listed.line.account, 6));
  }
  if (!first_entries.empty()) {
    for (const IndexedAccount& entry : ledger.index) {
      const auto named = first_entries.find(entry.account);
      if (named != first_entries.end() && !named->second) named->second = entry.record_number;
    }
  }
  // The records read again after their roll (the capital account's, those the
  // carried lines post to, one named twice) are rolled into the chart; of any
  // other only whether its amounts fit matters.
  std::vector<bool> read_again(std::size_t{INT16_MAX} + 1, false);
  std::vector<bool> named(std::size_t{INT16_MAX} + 1, false);
  for (const IndexedAccount& entry : ledger.index) {
    if (entry.record_number <= 0) continue;
    const auto number = static_cast<std::size_t>(entry.record_number);
    if (named[number] || entry.account == ledger.capital_account) read_again[number] = true;
    named[number] = true;
  }
  for (const auto& [account, first] : first_entries) {
    if (first && *first > 0) read_again[static_cast<std::size_t>(*first)] = true;
  }

  // The roll-forward, in index order.
  for (const IndexedAccount& entry : ledger.index) {
    if (entry.record_number == 0) continue;
    const Record record = chart.at(entry.record_number);
    if (!r_marked(record)) continue;
    if (entry.account == ledger.capital_account) capital_record = entry.record_number;
    AccountRoll account{ledger,
                        entry,
                        is_balance_sheet_account(entry.account, ledger.first_income_account)
                            ? AccountKind::kBalanceSheet
                            : AccountKind::kIncomeStatement,
                        {}};
    if (const auto found = adjustments_of.find(entry.account); found != adjustments_of.end()) {
      account.adjustments = found->second;
    }
    const std::size_t all = account.adjustments.size();
    const RolledAccount rolled = account.roll(record, all, gathered);
    const bool kept =
        entry.record_number < 0 || read_again[static_cast<std::size_t>(entry.record_number)];
    if (!(kept ? write_rolled(record, rolled.history, periods)
               : rolled_fits(rolled.history, periods))) {
      std::size_t taken = 0;
      while (taken < all && account.fits(record, taken, gathered)) ++taken;
      AmountTooLarge found{0, "", entry.account, entry.record_number};
      if (taken > 0) {
        found.journal_line = account.adjustments[taken - 1]->entry.record_number;
        found.code = account.adjustments[taken - 1]->entry.code;
      }
      return found;
    }
    gathered = rolled.gathered;
  }

  // The capital pass.
  if (capital_record != 0) {
    const Record record = chart.at(capital_record);
    const ClosedCapital closed =
        close_capital_account(history_of(record, periods), gathered, ledger.terms);
    if (!write_rolled(record, closed.history, periods)) {
      return AmountTooLarge{0, "", ledger.capital_account, capital_record};
    }
  }

  // The carried lines posted to the first index entry of their account. An account
  // that is not R-marked is not written, but the amount is added to the current
  // amounts last read, and those must still be packed.
  double current[3] = {0, 0, 0};
  for (const ListedLine& listed : ledger.journal_list) {
    if (!carried(listed)) continue;
    const double amount =
        ascii_upper(listed.entry.code) == "REVJ" ? -listed.line.amount : listed.line.amount;
    const auto found = first_entries.find(fixed_width(listed.line.account, 6));
    if (!found->second || *found->second == 0) continue;
    const Record record = chart.at(*found->second);
    const bool marked = r_marked(record);
    if (marked) {
      for (std::size_t k = 0; k < 3; ++k) current[k] = get_amount(record, account::kCurrent, k + 1);
    }
    current[amount >= 0 ? 0 : 1] += amount;
    std::vector<std::uint8_t> written(record.begin(), record.end());
    if (!stored(written, account::kCurrent, current)) {
      return AmountTooLarge{listed.entry.record_number, listed.entry.code, found->first,
                            *found->second};
    }
    if (marked) std::copy(written.begin(), written.end(), record.begin());
  }
  return std::nullopt;
}

}  // namespace tq
