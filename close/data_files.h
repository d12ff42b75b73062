#pragma once

#include "close/close_context.h"

namespace tq {

// Whether the data-file opening refuses an unbalanced journal. Only the openings
// before anything is changed refuse; once the ledger has been rewritten the
// journal holds only the carried entries.
enum class BalanceCheck { kRefuse, kSkip };

// Opens the ledger files under their standard slots (3 journal, 4 control, 5 chart
// of accounts, 6 its index, 7 cash flow, 8 its index, 10 gross-profit index), reads
// the control record and counts the index entries. Safe to run any number of times.
void open_data_files(CloseContext& ctx, BalanceCheck check);

}  // namespace tq
