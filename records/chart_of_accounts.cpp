/*
 * Moves account records between the file and the close's single working copy. read_coa splits a
 * record into texts, amounts and history, and write_coa encodes the history again and passes it to
 * store_account_record, which lays the fields over the bytes kept from the read. The read has to
 * come first, since the store relies on the record number, texts and prior-year bytes it left
 * behind. Accounts that are not R-marked are never written.
 */
#include "records/chart_of_accounts.h"

#include <algorithm>
#include <array>

#include "records/fields.h"
#include "records/packed_amount.h"
#include "records/record_layouts.h"

namespace tq {

namespace {
constexpr std::size_t kCurrentWidth = 15;
constexpr std::size_t kHistoryWidth = 70;
constexpr std::size_t kPriorYearWidth = 65;
}  // namespace

AccountIndexEntry read_account_index(CloseContext& ctx, std::int32_t position) {
  const Bytes entry = ctx.read(kAccountIndexSlot, position);
  AccountIndexEntry result;
  // A short entry yields record number 0 and six NUL bytes, which differ from a blank account
  // number.
  if (entry.size() < index_entry::kLength) {
    result.account.assign(6, '\0');
    return result;
  }
  result.account = get_text(entry, index_entry::kKey, 6);
  result.record_number = get_i16(entry, index_entry::kRecordNumber);
  return result;
}

int periods_per_year(const CloseContext& ctx) {
  // Any setting other than 13 counts as 12, so the loops over the history stay within its 14
  // entries.
  return ctx.client.periods == 13 ? 13 : 12;
}

int period_being_closed(const CloseContext& ctx) {
  return std::clamp<int>(ctx.period.current_period, 1, periods_per_year(ctx));
}

bool read_coa(CloseContext& ctx, std::int32_t record_number, const std::string& index_account) {
  ctx.trace("READCOA");
  WorkingCopy& work = ctx.work;
  work.record = ctx.read(kAccountsSlot, record_number);
  work.record.resize(account::kLength, 0);  // a read ignored with the trap off
  work.record_number = record_number;
  work.description = get_text(work.record, account::kDescription, 30);
  work.type_codes = get_text(work.record, account::kTypeCodes, account::kTypeCodesWidth);
  work.account = get_text(work.record, account::kNumber, 6);
  // After a false return the amounts still belong to whichever account was decoded before, so they
  // must not be taken for this one's.
  if (!is_r_marked(work.type_codes)) return false;

  // Both sides are brought to six characters, so a capital account held without its trailing
  // blanks still matches.
  if (fixed_width(index_account, 6) == fixed_width(ctx.client.capital_account, 6)) {
    ctx.ledger.capital_record = record_number;
  }
  const std::span<const std::uint8_t> current(work.record.data() + account::kCurrent,
                                              kCurrentWidth);
  work.period_debits = decode_amount(current, 1);
  work.period_credits = decode_amount(current, 2);
  work.period_adjustments = decode_amount(current, 3);
  work.prior_year = get_text(work.record, account::kPriorYear, kPriorYearWidth);

  const int n = periods_per_year(ctx);
  const std::span<const std::uint8_t> history(work.record.data() + account::kHistory,
                                              kHistoryWidth);
  for (int k = 1; k <= n + 1; ++k) work.history[k] = decode_amount(history, k);
  // The loop stops at entry 13 for 12 periods; clearing entry 14 keeps a value from earlier use of
  // the working copy out of it.
  if (n == 12) work.history[14] = 0;
  return true;
}

Bytes encode_amounts(CloseContext& ctx, std::span<const double> amounts, std::size_t width) {
  Bytes text;
  // The run is encoded as a whole, so one amount that fails empties the text and the padding turns
  // the entire field into zero bytes.
  if (!ctx.attempt([&] { text = encode_run(amounts); })) text.clear();
  text.resize(width, 0);
  return text;
}

void write_coa(CloseContext& ctx) {
  ctx.trace("WRITECOA");
  const int n = periods_per_year(ctx);
  // Entries 1..N+1; a 12-period record ends in one zero amount.
  std::array<double, 14> entries{};
  // Entry 0 of the history is not stored: entry 1 goes to the first place, and 13 periods fill all
  // 14.
  std::copy_n(ctx.work.history.begin() + 1, n + 1, entries.begin());
  const Bytes history = encode_amounts(ctx, entries, kHistoryWidth);
  const Bytes current(kCurrentWidth, 0);
  store_account_record(ctx, current, history);
}

void store_account_record(CloseContext& ctx, std::span<const std::uint8_t> current_amounts,
                          std::span<const std::uint8_t> history) {
  WorkingCopy& work = ctx.work;
  Bytes& record = work.record;
  record.resize(account::kLength, 0);
  // The width limit keeps an overlong field from running into its neighbour; a shorter one leaves
  // the remaining bytes as read.
  std::copy_n(current_amounts.begin(), std::min(current_amounts.size(), kCurrentWidth),
              record.begin() + account::kCurrent);
  std::copy_n(history.begin(), std::min(history.size(), kHistoryWidth),
              record.begin() + account::kHistory);
  put_text(record, account::kDescription, 30, work.description);
  put_text(record, account::kTypeCodes, account::kTypeCodesWidth, work.type_codes);
  put_text(record, account::kNumber, 6, work.account);
  put_text(record, account::kPriorYear, kPriorYearWidth, work.prior_year);
  // In demo mode the record in memory has already been updated by now; only the file stays
  // untouched.
  if (!is_r_marked(work.type_codes) || ctx.demo()) return;
  ctx.write(kAccountsSlot, work.record_number, record);
}

}  // namespace tq
