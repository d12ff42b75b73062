/*
 * Opens the journal, account and cash flow files with their indexes under fixed slots and loads
 * the control values from them. The control record is read early, so under kRefuse an unbalanced
 * journal ends the call before the later slots are opened. Each slot is closed before it is
 * opened, and run_steps calls this a second time after its backups.
 */
#include "close/data_files.h"

#include "records/fields.h"
#include "records/numbers.h"

namespace tq {

namespace {

void open_named(CloseContext& ctx, int slot, std::string_view name, int record_length) {
  ctx.close(slot);
  ctx.open(slot, name, record_length);
}

void refuse_unbalanced_journal(CloseContext& ctx) {
  ctx.close_all();
  ctx.ui().message_box(
      "Journal is out of balance by " + format_mask(ctx.control.journal_balance, "#,###,###.##") +
          "." + "\r\nYou must be in balance to close !!\r\n\r\nClick OK to return to menu",
      "Out of Balance", Buttons::kOk, Icon::kNone);
  throw CallEnded{};
}

}  // namespace

void open_data_files(CloseContext& ctx, BalanceCheck check) {
  ctx.trace("Open_files");
  ctx.close(3);
  ctx.close(4);
  ctx.open(3, "\\GLTRAN", 54);
  ctx.open(4, "\\GLTRAN.CTL", 39);

  const Bytes control = ctx.read(4, 1);
  // The fields fill the 39-byte record without gaps: 2 bytes at 0, 8 at 2, 25 at 10 and 4 at 35.
  ctx.control.journal_entry_count = get_i16(control, 0);
  ctx.control.journal_balance = get_f64(control, 2);
  ctx.control.report_flags = get_text(control, 10, 25);
  ctx.control.kept_number = get_f32(control, 35);

  // Rounding to two decimals lets a residue such as 0.004 pass, while 0.01 or -0.01 is refused.
  if (check == BalanceCheck::kRefuse && round_half_even(ctx.control.journal_balance, 2) != 0) {
    refuse_unbalanced_journal(ctx);
  }

  open_named(ctx, 5, "\\GLCOA.", 213);
  open_named(ctx, 6, "\\COA.NDX", 8);
  ctx.control.account_index_count = ctx.entry_count(6);

  open_named(ctx, 7, "\\TQCIP.", 146);
  open_named(ctx, 8, "\\CIP.NDX", 8);
  ctx.control.cash_flow_index_count = ctx.entry_count(8);

  ctx.close(10);
  // current_file_name goes on naming CIP.NDX after this opening.
  ctx.open(10, "\\tqgpa.idx", 8, /*keep_name=*/true);
  ctx.control.gross_profit_index_count = ctx.entry_count(10);
}

}  // namespace tq
