#include "close/initialisation.h"

#include "close/client_lock.h"
#include "close/close_commit.h"
#include "close/confirmation.h"
#include "close/damaged_books.h"
#include "close/files_to_change.h"
#include "close/period_values.h"
#include "close/thirteen_period.h"
#include "context/close_context.h"
#include "context/close_mark.h"
#include "context/data_files.h"
#include "context/refusal.h"
#include "platform/ascii.h"
#include "records/client_record.h"
#include "records/date_text.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "records/numbers.h"

namespace tq {

namespace {

constexpr std::string_view kInitialisationLabel = "init:mclose";
constexpr const char* kCrLf = "\r\n";

std::string slashed(std::string_view date) {
  return text_part(date, 0, 2) + "/" + text_part(date, 2, 2) + "/" + text_part(date, 4, 2);
}

void read_client_file(CloseContext& ctx) {
  ClientSettings& client = ctx.client;
  client.record1.assign(client1::kLength, 0);
  ctx.open(kScratchSlot, kClientFile, static_cast<int>(client1::kLength));
  const std::uint64_t size = ctx.size(kScratchSlot);

  if (size >= client1::kLength) {
    client.record1 = ctx.read(kScratchSlot, 1);
    const ClientRecord1 one = client1::decode(client.record1);
    ctx.lib.client_name = one.name;
    client.fiscal_year_end_date = one.fiscal_year_end_date;
    client.processing_date = one.processing_date;
    client.fiscal_year_end = client1::fiscal_year_end_text(one.fiscal_year_end);
    client.first_income_account = one.first_income_account;
  }
  if (size >= 2 * client1::kLength) {
    const ClientRecord2 two = client2::decode(ctx.read(kScratchSlot, 2));
    client.ytd_detail_code = two.ytd_detail_code;
    std::string capital = two.capital_account;
    for (char& c : capital) {
      if (c == '\0') c = ' ';
    }
    client.capital_account = capital;
    client.periods = two.periods_per_year == 13 ? 13 : 12;
  }
}

[[noreturn]] void refuse_missing_capital_account(CloseContext& ctx) {
  ctx.close_all();
  ctx.open(kJournalSlot, kJournalFile, static_cast<int>(journal::kLength));
  ctx.open(kControlSlot, kControlFile, static_cast<int>(control::kLength));
  const double balance = control::decode(ctx.read(kControlSlot, 1)).balance;
  ctx.close_all();

  confirmation_screen(ctx, YtdDetailWarning::kLeaveOut);  // Cancel ends the call there

  std::string text = std::string("   You must enter the Capital Closing Account    ") + kCrLf +
                     "in Client Maintenance Screen 2";
  if (round_half_even(balance, 2) != 0) {
    text += std::string(kCrLf) + "Journal is out of balance by " +
            format_mask(balance, "###,###.##") + kCrLf + "You must be in balance to close !! " +
            kCrLf + "Click OK to return to menu";
  }
  ctx.ui().message_box(text, ctx.client.close_title, Buttons::kOk, Icon::kNone);
  throw CallEnded{CloseOutcome::refused(Refusal::kCapitalAccountMissing)};
}

// A processing date that is no day of the calendar (blanks, NULs, a month of 00 or
// above 12, a day its month does not have) would roll the books by a period that
// does not exist. Bytes a message cannot show are shown as "?".
[[noreturn]] void refuse_processing_date_no_date(CloseContext& ctx) {
  std::string shown = ctx.client.processing_date;
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  refuse_close(ctx,
               refusal_text("The processing date \"" + slashed(shown) + "\" is not a date",
                            "(a month of 01 to 12 and a day of that month).",
                            "Correct the processing date in Client Maintenance"),
               Refusal::kProcessingDateNoDate);
}

// A fiscal year-end that names no month (the number MMDD below 100, from 1300 up,
// or negative) would derive a period that does not exist: a period backup
// "GLCOA-04", a first fiscal month 0, a fiscal year-end date of "0526  " written
// over the client's own. It is shown as the client file holds it.
[[noreturn]] void refuse_fiscal_year_end_no_month(CloseContext& ctx) {
  const ClientRecord1 one = client1::decode(ctx.client.record1);
  refuse_close(ctx,
               refusal_text("The fiscal year-end " + std::to_string(one.fiscal_year_end) +
                                " is not a month and day",
                            "(MMDD with a month of 01 to 12, as 1231 or 0630).",
                            "Correct the fiscal year-end in Client Maintenance"),
               Refusal::kFiscalYearEndNoMonth);
}

// A 13-period processing date that is no period end has no period number; the
// close would name its backups "GLTRAN-2" and roll the wrong periods.
[[noreturn]] void refuse_no_period_end(CloseContext& ctx) {
  refuse_close(ctx,
               refusal_text("The processing date " + slashed(ctx.client.processing_date) +
                                " is not the end of a period",
                            "of this 13 period client (fiscal year-end " +
                                text_part(ctx.client.fiscal_year_end, 0, 2) + "/" +
                                text_part(ctx.client.fiscal_year_end, 2, 2) + ").",
                            "Correct the processing date in Client Maintenance"),
               Refusal::kNoPeriodEnd);
}

std::int16_t count_entries(CloseContext& ctx, std::string_view index_name) {
  ctx.open(kScratchSlot, index_name, static_cast<int>(index_entry::kLength));
  const std::int16_t count = ctx.entry_count(kScratchSlot);
  ctx.close(kScratchSlot);
  return count;
}

}  // namespace

void derive_period_values(CloseContext& ctx) {
  if (!is_calendar_date(ctx.client.processing_date)) refuse_processing_date_no_date(ctx);
  if (!is_fiscal_year_end(ctx.client.fiscal_year_end)) refuse_fiscal_year_end_no_month(ctx);
  if (ctx.client.periods == 13) ctx.trace(kThirteenPeriodTestLabel);
  const DerivedPeriod derived = derive_period_values(ctx.client);
  if (!derived.period_end) refuse_no_period_end(ctx);
  ctx.period = derived.values;
}

void initialise(CloseContext& ctx) {
  ctx.trace(kInitialisationLabel);
  ctx.arm_trap();
  LibraryValues& lib = ctx.lib;
  // A code of blanks only names no client directory (the names would fall on the
  // host's own directory once the blanks are dropped): it counts as the empty code.
  lib.demo_mode = trim(lib.client_code).empty();
  if (lib.demo_mode) lib.client_code = "DEMO";
  // A check-only run stages the client's files before it looks at any: whatever
  // the close makes empty when missing is made in memory only.
  if (ctx.check_only) ctx.begin_staging();
  ctx.client.close_title = "CLOSE CURRENT PERIOD FOR: " + ascii_upper(lib.client_code);
  lock_client(ctx);
  settle_interrupted_close(ctx);
  refuse_damaged_books(ctx);

  refuse_unwritable_file(ctx, ctx.client_file(kClientFile));
  read_client_file(ctx);
  if (trim(ctx.client.capital_account).empty()) refuse_missing_capital_account(ctx);
  ctx.close(kScratchSlot);

  derive_period_values(ctx);
  // Before any file is opened for writing or made: a missing payroll index is made
  // by its count below.
  refuse_prior_not_a_folder(ctx);
  refuse_unwritable_files(ctx);

  ctx.period.employee_count = count_entries(ctx, "\\EMPLOYEE.idx");
  ctx.period.payee_count = count_entries(ctx, "\\PAYEE.IDX");
}

}  // namespace tq
