#pragma once

#include <string_view>

#include "context/close_context.h"

namespace tq {

// The client's files the close opens by fixed name, and the slots the ledger files
// are held under.
inline constexpr std::string_view kClientFile = "\\CLIENT.";
inline constexpr std::string_view kJournalFile = "\\GLTRAN";
inline constexpr std::string_view kControlFile = "\\GLTRAN.CTL";
inline constexpr std::string_view kAccountsFile = "\\GLCOA.";
inline constexpr std::string_view kAccountIndexFile = "\\COA.NDX";
inline constexpr std::string_view kCashFlowFile = "\\TQCIP.";
inline constexpr std::string_view kCashFlowIndexFile = "\\CIP.NDX";
inline constexpr std::string_view kGrossProfitIndexFile = "\\tqgpa.idx";

inline constexpr int kJournalSlot = 3;
inline constexpr int kControlSlot = 4;
inline constexpr int kAccountsSlot = 5;
inline constexpr int kAccountIndexSlot = 6;
inline constexpr int kCashFlowSlot = 7;
inline constexpr int kCashFlowIndexSlot = 8;
inline constexpr int kGrossProfitIndexSlot = 10;

// Whether the data-file opening refuses an unbalanced journal. Only the openings
// before anything is changed refuse; once the ledger has been rewritten the
// journal holds only the carried entries.
enum class BalanceCheck { kRefuse, kSkip };

// Opens the ledger files under their standard slots (3 journal, 4 control, 5 chart
// of accounts, 6 its index, 7 cash flow, 8 its index, 10 gross-profit index), reads
// the control record and counts the index entries. Safe to run any number of times.
void open_data_files(CloseContext& ctx, BalanceCheck check);

// Stores the trace label and the current file name that a data-file opening leaves
// behind, for a step that keeps the files open where it would open them again: a
// failure after it is then reported exactly as after an opening.
void leave_marks_of_data_file_opening(CloseContext& ctx);

}  // namespace tq
