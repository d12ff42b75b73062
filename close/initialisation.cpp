/*
 * Fills the client settings and period values in the context. initialise settles the client code
 * first, because file names and the window title are built from it, then reads the client file,
 * refuses a client without a capital account, derives the period values from the settings just
 * read and finally counts the index entries. A refusal closes all files, leaves its text in
 * ctx.dates.message_text and ends the call by throwing CallEnded. The client file and both counts
 * share one slot, which is closed before it is opened again.
 */
#include "close/initialisation.h"

#include "close/close_context.h"
#include "close/confirmation.h"
#include "close/date_text.h"
#include "close/thirteen_period.h"
#include "records/fields.h"
#include "records/numbers.h"
#include "records/record_layouts.h"

namespace tq {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string slashed(std::string_view date) {
  return text_part(date, 0, 2) + "/" + text_part(date, 2, 2) + "/" + text_part(date, 4, 2);
}

void read_client_file(CloseContext& ctx) {
  ClientSettings& client = ctx.client;
  // Starts as a full-length record of zeros, which stays when the file is too short to hold record
  // 1; the settings below then keep the values they had.
  client.record1.assign(client1::kLength, 0);
  ctx.open(kScratchSlot, "\\CLIENT.", static_cast<int>(client1::kLength));
  const std::uint64_t size = ctx.size(kScratchSlot);

  if (size >= client1::kLength) {
    client.record1 = ctx.read(kScratchSlot, 1);
    const Bytes& rec = client.record1;
    ctx.lib.client_name = get_text(rec, client1::kName, 35);
    client.fiscal_year_end_date = get_text(rec, client1::kFiscalYearEndDate, 6);
    client.processing_date = get_text(rec, client1::kProcessingDate, 6);
    std::string year_end = std::to_string(get_i16(rec, client1::kFiscalYearEnd));
    if (year_end.size() < 4) year_end = "0" + year_end;  // 630 gives 0630
    client.fiscal_year_end = year_end;
    client.first_income_account = get_text(rec, client1::kFirstIncomeAccount, 6);
  }
  if (size >= 2 * client1::kLength) {
    const Bytes rec = ctx.read(kScratchSlot, 2);
    client.ytd_detail_code = get_text(rec, client2::kYtdDetailCode, 1);
    std::string capital = get_text(rec, client2::kCapitalAccount, 6);
    // NUL bytes become blanks, so that a field holding only NULs counts as empty in the capital
    // account test of initialise.
    for (char& c : capital) {
      if (c == '\0') c = ' ';
    }
    client.capital_account = capital;
    // Only a stored 13 selects 13 periods; another value, or a record too short to hold the byte,
    // means 12.
    client.periods =
        rec.size() > client2::kPeriodsPerYear && rec[client2::kPeriodsPerYear] == 13 ? 13 : 12;
  }
}

// Reads the balance straight from the control file, because the message also reports an unbalanced
// journal, and closes the files again before the first dialogue opens.
[[noreturn]] void refuse_missing_capital_account(CloseContext& ctx) {
  ctx.close_all();
  ctx.open(3, "\\GLTRAN", 54);
  ctx.open(4, "\\GLTRAN.CTL", static_cast<int>(control::kLength));
  const Bytes control_record = ctx.read(4, 1);
  const double balance = get_f64(control_record, control::kBalance);
  ctx.close_all();

  confirmation_screen(ctx, YtdDetailWarning::kLeaveOut);  // Cancel ends the call there

  std::string text = std::string("   You must enter the Capital Closing Account    ") + kCrLf +
                     "in Client Maintenance Screen 2";
  // Rounding to cents first keeps a floating-point residue such as 0.001 from being reported as an
  // imbalance.
  if (round_half_even(balance, 2) != 0) {
    text += std::string(kCrLf) + "Journal is out of balance by " +
            format_mask(balance, "###,###.##") + kCrLf + "You must be in balance to close !! " +
            kCrLf + "Click OK to return to menu";
  }
  ctx.dates.message_text = text;
  ctx.ui().message_box(text, ctx.client.close_title, Buttons::kOk, Icon::kNone);
  throw CallEnded{};
}

// A 13-period processing date that is no period end has no period number; the
// close would name its backups "GLTRAN-2" and roll the wrong periods.
[[noreturn]] void refuse_no_period_end(CloseContext& ctx) {
  ctx.close_all();
  const std::string text =
      "   The processing date " + slashed(ctx.client.processing_date) +
      " is not the end of a period    " + kCrLf + "of this 13 period client (fiscal year-end " +
      text_part(ctx.client.fiscal_year_end, 0, 2) + "/" +
      text_part(ctx.client.fiscal_year_end, 2, 2) + ")." + kCrLf +
      "Correct the processing date in Client Maintenance" + kCrLf + "Click OK to return to menu";
  ctx.dates.message_text = text;
  ctx.ui().message_box(text, ctx.client.close_title, Buttons::kOk, Icon::kNone);
  throw CallEnded{};
}

std::int16_t count_entries(CloseContext& ctx, std::string_view index_name) {
  ctx.open(kScratchSlot, index_name, 8);
  const std::int16_t count = ctx.entry_count(kScratchSlot);
  ctx.close(kScratchSlot);
  return count;
}

}  // namespace

void derive_period_values(CloseContext& ctx) {
  const ClientSettings& client = ctx.client;
  PeriodValues& period = ctx.period;
  const int periods = client.periods;
  const int year_end_month = date_month(client.fiscal_year_end);

  int month = date_month(client.processing_date);
  int day = date_day(client.processing_date);
  int year = date_year(client.processing_date);
  int new_period_month = 0;
  if (periods == 12) {
    new_period_month = month + 1;
  } else {
    // The day 28 days after the processing date; the month may reach 13.
    day += 28;
    // Traced with 021526: day 15 + 28 = 43 exceeds the 28 days of February, which gives month 3,
    // day 15. One carry is enough, since 28 days cross at most one month end.
    const bool leap_year = year % 4 == 0;
    if (month == 2) period.leap = leap_year ? 2 : 1;
    const int length = month_length(month, leap_year);
    if (day > length) {
      ++month;
      day -= length;
    }
    new_period_month = month;
  }
  // For a 12-period client December gives 13 here, which becomes month 1 of the following year.
  if (new_period_month > periods) {
    new_period_month -= periods;
    ++year;
    if (year >= 100) year -= 100;  // the year after 99 is 00, as in the fiscal year-end date
  }

  period.current_month = static_cast<std::int16_t>(month);
  period.current_day = static_cast<std::int16_t>(day);
  period.current_year = static_cast<std::int16_t>(year);
  period.new_period_month = static_cast<std::int16_t>(new_period_month);
  // The fiscal year starts in the month after its end: 0630 gives 7, and 1231 wraps round to 1.
  period.first_fiscal_month =
      static_cast<std::int16_t>(year_end_month + 1 > 12 ? 1 : year_end_month + 1);

  int current_period = 0;
  if (periods == 12) {
    // With a year-end of 0630, September gives 9 - 6 = 3. March gives -3, which the correction
    // below turns into 9, and June gives 0, which becomes 12, the year-end.
    current_period = month - year_end_month;
  } else {
    const PeriodPosition position = thirteen_period_position(ctx);
    if (!position.matched) refuse_no_period_end(ctx);
    // The steps count back from the last period: 0 steps is period 13, the year-end, and 12 steps
    // is period 1.
    current_period = 13 - position.steps;
  }
  if (current_period < 1) current_period += periods;
  if (periods == 13 && (current_period < 1 || current_period > periods)) {
    refuse_no_period_end(ctx);
  }
  period.current_period = static_cast<std::int16_t>(current_period);
  period.year_end = current_period == periods;
}

void initialise(CloseContext& ctx) {
  ctx.trace("init:mclose");
  ctx.arm_trap();
  LibraryValues& lib = ctx.lib;
  // A code of blanks only names no client directory (the names would fall on the
  // host's own directory once the blanks are dropped): it counts as the empty code.
  lib.demo_mode = trim(lib.client_code).empty();
  if (lib.demo_mode) lib.client_code = "DEMO";
  ctx.client.close_title = "CLOSE CURRENT PERIOD FOR: " + upper(lib.client_code);

  read_client_file(ctx);
  if (trim(ctx.client.capital_account).empty()) refuse_missing_capital_account(ctx);
  // The slot must be free again before count_entries opens it for the employee index.
  ctx.close(kScratchSlot);

  derive_period_values(ctx);

  ctx.period.employee_count = count_entries(ctx, "\\EMPLOYEE.idx");
  ctx.period.payee_count = count_entries(ctx, "\\PAYEE.IDX");
}

}  // namespace tq
