/*
 * Moves account records between the chart file and the close's one working copy. read_coa fills
 * that copy and keeps the raw record; write_coa, or a caller that prepares its own amounts, then
 * has store_account_record lay the new fields over those same bytes. The record number comes from
 * the last read, so a write must follow the read of its own account with no other read between.
 */
#include "ledger/chart_of_accounts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "records/fields.h"
#include "records/index_entry.h"
#include "records/packed_amount.h"

namespace tq {

namespace {

constexpr std::string_view kReadAccountLabel = "READCOA";
constexpr std::string_view kWriteAccountLabel = "WRITECOA";

// The prior-year amounts are carried as the bytes they are stored as.
constexpr TextField kPriorYearBytes{account::kPriorYear.offset, account::kPriorYear.width};

}  // namespace

AccountIndexEntry read_account_index(CloseContext& ctx, std::int32_t position) {
  const Bytes entry = ctx.read(kAccountIndexSlot, position);
  AccountIndexEntry result;
  // A cut-off entry is not decoded at all; its record number stays 0.
  if (entry.size() < index_entry::kLength) {
    result.account.assign(6, '\0');
    return result;
  }
  const IndexEntry decoded = index_entry::decode(entry);
  result.account = decoded.key;
  result.record_number = decoded.record_number;
  return result;
}

int periods_per_year(const CloseContext& ctx) {
  return ctx.client.periods == 13 ? 13 : 12;
}

int period_being_closed(const CloseContext& ctx) {
  // With 12 periods, a current period of 0 gives 1 and 13 gives 12.
  return std::clamp<int>(ctx.period.current_period, 1, periods_per_year(ctx));
}

bool read_coa(CloseContext& ctx, std::int32_t record_number, const std::string& index_account) {
  ctx.trace(kReadAccountLabel);
  WorkingCopy& work = ctx.work;
  ctx.read_into(kAccountsSlot, record_number, work.record);
  work.record.resize(account::kLength, 0);  // a read ignored with the trap off
  work.record_number = record_number;
  work.description.assign(text_at(work.record, account::kDescription));
  work.type_codes.assign(text_at(work.record, account::kTypeCodes));
  work.account.assign(text_at(work.record, account::kNumber));
  // The copy now pairs this account's texts with earlier amounts; store_account_record makes the
  // same test, so the mixture is not written.
  if (!is_r_marked(work.type_codes)) return false;

  // Compares the index's key, not the number inside the record, with both brought to 6 characters.
  // capital_pass does nothing while capital_record is 0.
  if (fixed_width(index_account, 6) == fixed_width(ctx.client.capital_account, 6)) {
    ctx.ledger.capital_record = record_number;
  }
  work.period_debits = get_amount(work.record, account::kCurrent, 1);
  work.period_credits = get_amount(work.record, account::kCurrent, 2);
  work.period_adjustments = get_amount(work.record, account::kCurrent, 3);
  work.prior_year.assign(text_at(work.record, kPriorYearBytes));

  const int n = periods_per_year(ctx);
  for (int k = 1; k <= n + 1; ++k) {
    work.history[k] = get_amount(work.record, account::kHistory, static_cast<std::size_t>(k));
  }
  // The loop stops at entry 13 for 12 periods, so entry 14 is cleared here.
  if (n == 12) work.history[14] = 0;
  return true;
}

Bytes encode_amounts(CloseContext& ctx, std::span<const double> amounts, PackedField field) {
  Bytes run(field.width, 0);
  // Offset 0, because the run is built on its own before it is placed in a record.
  const PackedField whole_run{0, field.count};
  // Refilled with zeros on failure, so that no partly packed run is returned.
  if (!ctx.attempt([&] { put_amounts(run, whole_run, amounts); })) run.assign(field.width, 0);
  return run;
}

void write_coa(CloseContext& ctx) {
  ctx.trace(kWriteAccountLabel);
  const int n = periods_per_year(ctx);
  // Entries 1..N+1; a 12-period record ends in one zero amount.
  const std::span<const double> entries(ctx.work.history.data() + 1,
                                        static_cast<std::size_t>(n + 1));
  const Bytes history = encode_amounts(ctx, entries, account::kHistory);
  const Bytes current(account::kCurrent.width, 0);
  store_account_record(ctx, current, history);
}

void store_account_record(CloseContext& ctx, std::span<const std::uint8_t> current_amounts,
                          std::span<const std::uint8_t> history) {
  WorkingCopy& work = ctx.work;
  Bytes& record = work.record;
  record.resize(account::kLength, 0);
  put_field_bytes(record, account::kCurrent, current_amounts);
  put_field_bytes(record, account::kHistory, history);
  put_text(record, account::kDescription, work.description);
  put_text(record, account::kTypeCodes, work.type_codes);
  put_text(record, account::kNumber, work.account);
  put_text(record, kPriorYearBytes, work.prior_year);
  // Tested after the fields are placed, so even in demo mode work.record holds the new values
  // while the file keeps the old ones.
  if (!is_r_marked(work.type_codes) || ctx.demo()) return;
  ctx.write(kAccountsSlot, work.record_number, record);
}

}  // namespace tq
