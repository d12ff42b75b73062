// The journal carry-forward and period completion: reversing and recurring entries
// are carried into the new period's journal and posted to their accounts, the rest
// of the journal is cleared, and the control record and client record move to the
// new period.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ledger/adjustment_check.h"
#include "ledger/chart_of_accounts.h"
#include "ledger/journal.h"
#include "ledger/ledger_close.h"
#include "ledger/new_period.h"
#include "platform/ascii.h"
#include "records/client_record.h"
#include "records/fields.h"
#include "records/journal_control.h"
#include "records/numbers.h"

namespace tq {

namespace {

constexpr std::string_view kCompletionLabel = "4010:mclose";

// The record number of each account's first index entry, by account. The index is
// not written during the close, so one pass over it serves every carried line.
using FirstIndexEntries = std::vector<std::pair<std::string, std::int16_t>>;

FirstIndexEntries first_index_entries(CloseContext& ctx) {
  FirstIndexEntries first;
  const std::int16_t count = ctx.control.account_index_count;
  first.reserve(static_cast<std::size_t>(std::max<std::int16_t>(count, 0)));
  for (std::int32_t i = 1; i <= count; ++i) {
    AccountIndexEntry entry = read_account_index(ctx, i);
    first.emplace_back(std::move(entry.account), entry.record_number);
  }
  // In index order among entries of one account, of which the first stays.
  std::stable_sort(first.begin(), first.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  first.erase(std::unique(first.begin(), first.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              first.end());
  return first;
}

const std::pair<std::string, std::int16_t>* find_first_entry(const FirstIndexEntries& first,
                                                             const std::string& account) {
  const auto found =
      std::lower_bound(first.begin(), first.end(), account,
                       [](const auto& entry, const std::string& key) { return entry.first < key; });
  return found != first.end() && found->first == account ? &*found : nullptr;
}

// Adds a carried amount to its account's current amounts and stores the record with
// its history exactly as read.
void post_carried_amount(CloseContext& ctx, std::int32_t record_number, const std::string& account,
                         double amount) {
  read_coa(ctx, record_number, account);
  WorkingCopy& work = ctx.work;
  if (amount >= 0) {
    work.period_debits += amount;
  } else {
    work.period_credits += amount;
  }
  const double current[] = {work.period_debits, work.period_credits, work.period_adjustments};
  const Bytes current_text = encode_amounts(ctx, current, account::kCurrent);
  const auto history = field_bytes(work.record, account::kHistory);
  store_account_record(ctx, current_text, Bytes(history.begin(), history.end()));
}

void rewrite_control_record(CloseContext& ctx, std::int16_t carried, double total) {
  const Bytes record = control::encode(
      {.entry_count = carried,
       .balance = total,
       .report_flags = new_report_flags(ctx.control.report_flags, ctx.dates.new_processing_date),
       .kept_number = static_cast<float>(round_half_even(ctx.control.kept_number))});
  ctx.open(kControlSlot, kControlFile, static_cast<int>(control::kLength), /*keep_name=*/true);
  if (!ctx.demo()) ctx.write(kControlSlot, 1, record);
  ctx.close(kControlSlot);
}

void rewrite_client_record(CloseContext& ctx) {
  constexpr int kClientSlot = 1;
  const Bytes& as_read = ctx.client.record1;
  ClientRecord1 client = client1::decode(record_copy(as_read, client1::kLength));
  client.fiscal_year_end_date = next_fiscal_year_end_date(
      ctx.client.processing_date, ctx.client.fiscal_year_end, ctx.period.year_end);
  client.processing_date = ctx.dates.new_processing_date;
  client.fiscal_year_end = static_cast<std::int16_t>(numeric_value(ctx.client.fiscal_year_end));
  const Bytes record = client1::encode(client, as_read);
  ctx.open(kClientSlot, kClientFile, static_cast<int>(client1::kLength), /*keep_name=*/true);
  if (!ctx.demo()) ctx.write(kClientSlot, 1, record);
  ctx.close(kClientSlot);
}

}  // namespace

void carry_forward_and_complete(CloseContext& ctx) {
  LedgerState& ledger = ctx.ledger;
  std::int16_t carried = 0;
  double total = 0;
  FirstIndexEntries index;
  bool index_read = false;

  for (std::size_t i = 0; i < ledger.journal_list.size(); ++i) {
    const std::string code = ascii_upper(ledger.journal_list[i].code);
    if (code != "REVJ" && code != "RECJ") continue;
    // The list holds the record number of every line it took; an entry without
    // one would carry nothing.
    const std::optional<JournalLine> read = read_listed_entry(ctx, i);
    if (!read) continue;
    JournalLine line = *read;
    if (code == "REVJ") {
      line.code = "REVX";
      line.amount = -line.amount;
    }
    ++carried;
    total += line.amount;
    line.date = carried_date(ctx.dates.new_processing_date, line.date);
    write_journal_record(ctx, carried, line);

    if (!index_read) {
      index = first_index_entries(ctx);
      index_read = true;
    }
    // An account missing from the index, or whose entry has no record, is posted
    // nowhere; the line is still carried.
    const auto* found = find_first_entry(index, fixed_width(line.account, 6));
    if (found != nullptr && found->second != 0) {
      post_carried_amount(ctx, found->second, found->first, line.amount);
    }
  }

  ctx.close_all();
  ctx.trace(kCompletionLabel);
  rewrite_control_record(ctx, carried, total);
  if (!ctx.demo() && carried == 0) ctx.write_text_file(ctx.client_file("\\GLTRAN."), "");
  rewrite_client_record(ctx);
  ctx.close_log = "UPDATED MONTH\r\n";
  ctx.close_all();
}

}  // namespace tq
