#pragma once
// Small rules the ledger steps share: the history shift and the two kinds of account.

#include <string>

#include "records/working_copy.h"

namespace tq {

// Moves the balance history one period back: entry k + 1 := entry k for k = N down
// to 1. Entry 1 keeps its value; entry N + 1 loses its old one.
void shift_history(WorkingCopy& work, int periods);

// A balance-sheet account's number sorts below the first income-statement account,
// compared as 6-character texts byte by byte (a blank sorts before every digit).
bool is_balance_sheet_account(const std::string& account, const std::string& first_income);

}  // namespace tq
