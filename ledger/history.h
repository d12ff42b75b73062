#pragma once
// Small rules the ledger steps share: the balance history, its shift, and the two
// kinds of account.

#include <array>
#include <string>

namespace tq {

// Balance-history entries 1..14 (index 0 unused): entry 1 is the latest balance,
// entry k the balance k - 1 periods earlier. N + 1 entries are in use.
using History = std::array<double, 15>;

// Moves the balance history one period back: entry k + 1 := entry k for k = N down
// to 1. Entry 1 keeps its value; entry N + 1 loses its old one.
void shift_history(History& history, int periods);

// A balance-sheet account's number sorts below the first income-statement account,
// compared as 6-character texts byte by byte (a blank sorts before every digit).
bool is_balance_sheet_account(const std::string& account, const std::string& first_income);

}  // namespace tq
