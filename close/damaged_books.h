#pragma once
// Damaged books are refused before the close changes anything. A close rolls what
// the indexes name and sums what the journal holds; an entry naming a record that
// is not there (the close would write it, growing the file), two entries naming one
// record (rolled twice, another never), an index or control file that is missing
// beside its records (created empty, nothing rolled), or an amount that is no
// number would all be closed over and reported as done. The judgement is the
// records' own (records/structure_damage.h), the one the record tool marks with.

#include "context/close_context.h"

namespace tq {

// Looks at the journal, its control file, the chart of accounts, the cash-flow
// file and the employee and payee files, each with its index, only reading (a
// missing file is not created). Ends the call with a message titled with the close
// title, naming the file and the entry, when any of them is damaged.
void refuse_damaged_books(CloseContext& ctx);

// Once the new date is chosen and before the first change: ends the call the same
// way, naming the journal line and the account, when an amount the ledger close
// will store in the chart of accounts (an account rolled with its adjustments, the
// capital account closed, a carried line posted) is too large for its packed field.
// Closes every file first and reads the journal, the chart and its index without
// changing them. Not in demo mode, which stores nothing.
void refuse_amounts_too_large(CloseContext& ctx);

}  // namespace tq
