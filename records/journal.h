#pragma once
// The journal "GLTRAN" (54-byte records, slot 3): reading and writing one journal
// record by number.

#include <cstdint>

#include "close/close_context.h"

namespace tq {

inline constexpr int kJournalSlot = 3;
inline constexpr int kControlSlot = 4;

// Reads journal record r of slot 3 into its six fields (texts at their full widths).
// Sets no trace label: the step that asks for it names the stage.
JournalFields read_journal_record(CloseContext& ctx, std::int32_t record_number);

// ReadTran: the same read under the trace label "ReadTran".
JournalFields read_tran(CloseContext& ctx, std::int32_t record_number);

// Builds the record from the fields (texts blank-padded or cut to their widths) and
// writes it as record r of slot 3. Nothing is written in demo mode.
void write_journal_record(CloseContext& ctx, std::int32_t record_number,
                          const JournalFields& fields);

}  // namespace tq
