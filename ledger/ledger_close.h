#pragma once
// The ledger close steps, in the order the driver runs them.

#include "context/close_context.h"
#include "ledger/account_roll.h"

namespace tq {

void reset_check_control_and_back_up(CloseContext& ctx);  // check control, "prior" copy
// Whether the copy into "prior" takes an entry of the client folder: a plain file,
// neither a folder nor hidden nor a system file.
bool copied_into_prior(const DirEntry& entry);
void collect_journal_list(CloseContext& ctx);
void roll_forward(CloseContext& ctx);
void capital_pass(CloseContext& ctx);
void carry_forward_and_complete(CloseContext& ctx);

// Whether the journal list takes a journal line: a prior-period adjustment, a
// reversing or a recurring entry (the code in any case), not of the account "*".
bool taken_into_journal_list(const JournalLine& line);

// The periods, the period closed and the months advanced of the close being run.
RollTerms roll_terms(const CloseContext& ctx);

}  // namespace tq
