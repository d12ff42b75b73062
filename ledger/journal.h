#pragma once
// The journal "GLTRAN" (slot 3): reading and writing one journal record by number.

#include <cstdint>

#include "context/close_context.h"
#include "context/data_files.h"
#include "records/journal_line.h"

namespace tq {

// Reads journal record r of slot 3 (texts at their full widths). Sets no trace
// label: the step that asks for it names the stage.
JournalLine read_journal_record(CloseContext& ctx, std::int32_t record_number);

// ReadTran: the same read under the trace label "ReadTran".
JournalLine read_tran(CloseContext& ctx, std::int32_t record_number);

// Writes the line (texts blank-padded or cut to their widths) as record r of slot
// 3. Nothing is written in demo mode.
void write_journal_record(CloseContext& ctx, std::int32_t record_number, const JournalLine& line);

}  // namespace tq
