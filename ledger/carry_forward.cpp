// The journal carry-forward and period completion: reversing and recurring entries
// are carried into the new period's journal and posted to their accounts, the rest
// of the journal is cleared, and the control record and client record move to the
// new period.
#include <unordered_map>

#include "ledger/ledger_close.h"
#include "records/adjustment_check.h"
#include "records/chart_of_accounts.h"
#include "records/fields.h"
#include "records/journal.h"
#include "records/numbers.h"
#include "records/record_layouts.h"

namespace tq {

namespace {

// The record number of each account's first index entry. The index is not written
// during the close, so one pass over it serves every carried line.
std::unordered_map<std::string, std::int16_t> first_index_entries(CloseContext& ctx) {
  std::unordered_map<std::string, std::int16_t> first;
  const std::int16_t count = ctx.control.account_index_count;
  for (std::int32_t i = 1; i <= count; ++i) {
    const AccountIndexEntry entry = read_account_index(ctx, i);
    first.try_emplace(entry.account, entry.record_number);
  }
  return first;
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
  const Bytes current_text = encode_amounts(ctx, current, 15);
  const Bytes history(work.record.begin() + account::kHistory,
                      work.record.begin() + account::kHistory + 70);
  store_account_record(ctx, current_text, history);
}

// Month and day "01" of the new processing date, with the entry's own year.
std::string carried_date(const std::string& new_processing_date, const std::string& date) {
  const std::string own = fixed_width(date, 6);
  return fixed_width(new_processing_date, 6).substr(0, 2) + "01" + own.substr(4, 2);
}

std::string fiscal_year_end_date(const CloseContext& ctx) {
  const std::string& processing = ctx.client.processing_date;
  const int year = static_cast<int>(
      numeric_value(processing.size() >= 6 ? processing.substr(4, 2) : std::string()));
  const int month = static_cast<int>(numeric_value(processing.substr(0, 2)));
  const int fiscal_month = static_cast<int>(numeric_value(ctx.client.fiscal_year_end.substr(0, 2)));
  int end_year = year;
  if (ctx.period.year_end || fiscal_month < month) end_year = year + 1;
  if (end_year == 100) end_year = 0;
  return ctx.client.fiscal_year_end + two_digits(end_year);
}

void rewrite_control_record(CloseContext& ctx, std::int16_t carried, double total) {
  const std::string& flags = ctx.control.report_flags;
  const int new_month = static_cast<int>(numeric_value(ctx.dates.new_processing_date.substr(0, 2)));
  const bool w2 = flags.size() >= 20 && flags[19] == 'P' && new_month < 3;
  Bytes record(control::kLength, 0);
  put_i16(record, control::kEntryCount, carried);
  put_f64(record, control::kBalance, total);
  put_text(record, control::kReportFlags, 25, std::string(19, ' ') + (w2 ? "P" : " "));
  put_f32(record, control::kKeptNumber,
          static_cast<float>(round_half_even(ctx.control.kept_number)));
  ctx.open(kControlSlot, "\\GLTRAN.CTL", static_cast<int>(control::kLength), /*keep_name=*/true);
  if (!ctx.demo()) ctx.write(kControlSlot, 1, record);
  ctx.close(kControlSlot);
}

void rewrite_client_record(CloseContext& ctx) {
  constexpr int kClientSlot = 1;
  Bytes record = ctx.client.record1;
  record.resize(client1::kLength, 0);
  put_text(record, client1::kFiscalYearEndDate, 6, fiscal_year_end_date(ctx));
  put_text(record, client1::kProcessingDate, 6, ctx.dates.new_processing_date);
  put_i16(record, client1::kFiscalYearEnd,
          static_cast<std::int16_t>(numeric_value(ctx.client.fiscal_year_end)));
  ctx.open(kClientSlot, "\\CLIENT.", static_cast<int>(client1::kLength), /*keep_name=*/true);
  if (!ctx.demo()) ctx.write(kClientSlot, 1, record);
  ctx.close(kClientSlot);
}

}  // namespace

void carry_forward_and_complete(CloseContext& ctx) {
  LedgerState& ledger = ctx.ledger;
  ledger.read_only = true;
  std::int16_t carried = 0;
  double total = 0;
  std::unordered_map<std::string, std::int16_t> index;
  bool index_read = false;

  for (std::size_t i = 0; i < ledger.journal_list.size(); ++i) {
    const std::string code = upper(ledger.journal_list[i].code);
    if (code != "REVJ" && code != "RECJ") continue;
    check_padj(ctx, i, false);
    JournalFields line = ledger.journal;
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
    const auto found = index.find(fixed_width(line.account, 6));
    if (found != index.end() && found->second != 0) {
      post_carried_amount(ctx, found->second, found->first, line.amount);
    }
  }

  ctx.close_all();
  ctx.trace("4010:mclose");
  rewrite_control_record(ctx, carried, total);
  if (!ctx.demo() && carried == 0) ctx.write_text_file(ctx.client_file("\\GLTRAN."), "");
  rewrite_client_record(ctx);
  ctx.close_log = "UPDATED MONTH\r\n";
  ctx.close_all();
}

}  // namespace tq
