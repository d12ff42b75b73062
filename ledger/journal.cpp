/*
 * Moves journal lines between the journal slot and their decoded form; read_tran only adds a trace
 * label to the plain read.
 */
#include "ledger/journal.h"

#include <string_view>

namespace tq {

namespace {

constexpr std::string_view kReadTranLabel = "ReadTran";

}  // namespace

JournalLine read_journal_record(CloseContext& ctx, std::int32_t record_number) {
  const Bytes record = ctx.read(kJournalSlot, record_number);
  // A short record gives a default line, so decode gets at least kLength bytes.
  if (record.size() < journal::kLength) return {};  // failed with the trap off
  return journal::decode(record);
}

JournalLine read_tran(CloseContext& ctx, std::int32_t record_number) {
  ctx.trace(kReadTranLabel);
  return read_journal_record(ctx, record_number);
}

void write_journal_record(CloseContext& ctx, std::int32_t record_number, const JournalLine& line) {
  const Bytes record = journal::encode(line);
  // Encoding has already run, so demo mode skips only the write.
  if (ctx.demo()) return;
  ctx.write(kJournalSlot, record_number, record);
}

}  // namespace tq
