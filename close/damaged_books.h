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

}  // namespace tq
