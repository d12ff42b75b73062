/*
 * Opens the ledger files for the close steps and fills ctx.control with the control record's
 * figures and the three index counts. The journal and its control file come first, so an
 * unbalanced journal ends the call by a thrown CallEnded before the other ledger files are opened.
 * Each slot is closed before it is opened, which lets the opening be repeated.
 */
#include "context/data_files.h"

#include "records/account_record.h"
#include "records/cash_flow_record.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "records/numbers.h"

namespace tq {

namespace {

constexpr std::string_view kOpenFilesLabel = "Open_files";

void open_named(CloseContext& ctx, int slot, std::string_view name, std::size_t record_length) {
  ctx.close(slot);
  ctx.open(slot, name, static_cast<int>(record_length));
}

// The files are closed before the message box waits for the operator; the throw then skips
// whatever the caller had left to do.
void refuse_unbalanced_journal(CloseContext& ctx) {
  ctx.close_all();
  ctx.ui().message_box(
      "Journal is out of balance by " + format_mask(ctx.control.journal_balance, "#,###,###.##") +
          "." + "\r\nYou must be in balance to close !!\r\n\r\nClick OK to return to menu",
      "Out of Balance", Buttons::kOk, Icon::kNone);
  throw CallEnded{CloseOutcome::refused(Refusal::kJournalOutOfBalance)};
}

}  // namespace

void open_data_files(CloseContext& ctx, BalanceCheck check) {
  ctx.trace(kOpenFilesLabel);
  ctx.close(kJournalSlot);
  ctx.close(kControlSlot);
  ctx.open(kJournalSlot, kJournalFile, static_cast<int>(journal::kLength));
  ctx.open(kControlSlot, kControlFile, static_cast<int>(control::kLength));

  // Copied into ctx.control ahead of the check, because the refusal message takes the balance from
  // there.
  const JournalControl control = control::decode(ctx.read(kControlSlot, 1));
  ctx.control.journal_entry_count = control.entry_count;
  ctx.control.journal_balance = control.balance;
  ctx.control.report_flags = control.report_flags;
  ctx.control.kept_number = control.kept_number;

  // Rounding to hundredths ignores floating-point residue: 0.004 becomes 0 and passes, while 0.01
  // or -0.01 refuses.
  if (check == BalanceCheck::kRefuse && round_half_even(ctx.control.journal_balance, 2) != 0) {
    refuse_unbalanced_journal(ctx);
  }

  open_named(ctx, kAccountsSlot, kAccountsFile, account::kLength);
  open_named(ctx, kAccountIndexSlot, kAccountIndexFile, index_entry::kLength);
  ctx.control.account_index_count = ctx.entry_count(kAccountIndexSlot);

  open_named(ctx, kCashFlowSlot, kCashFlowFile, cash_flow::kLength);
  open_named(ctx, kCashFlowIndexSlot, kCashFlowIndexFile, index_entry::kLength);
  ctx.control.cash_flow_index_count = ctx.entry_count(kCashFlowIndexSlot);

  ctx.close(kGrossProfitIndexSlot);
  // leave_marks_of_data_file_opening relies on keep_name here: it stores the cash-flow index as
  // the current file.
  ctx.open(kGrossProfitIndexSlot, kGrossProfitIndexFile, static_cast<int>(index_entry::kLength),
           /*keep_name=*/true);
  ctx.control.gross_profit_index_count = ctx.entry_count(kGrossProfitIndexSlot);
}

void leave_marks_of_data_file_opening(CloseContext& ctx) {
  ctx.trace(kOpenFilesLabel);
  // The last file the opening names: the gross-profit index keeps the name.
  ctx.current_file_name = ctx.client_file(kCashFlowIndexFile);
}

}  // namespace tq
