// The journal list: the prior-period adjustments, reversing and recurring entries of
// the journal, in journal order, with no limit on their number.
#include "ledger/journal.h"
#include "ledger/ledger_close.h"
#include "platform/ascii.h"
#include "records/fields.h"

namespace tq {

bool taken_into_journal_list(const JournalLine& line) {
  const std::string code = ascii_upper(line.code);
  if (code != "PADJ" && code != "REVJ" && code != "RECJ") return false;
  return trim_right(line.account) != "*";  // never collected
}

void collect_journal_list(CloseContext& ctx) {
  auto& list = ctx.ledger.journal_list;
  list.clear();
  const std::int16_t count = ctx.control.journal_entry_count;
  for (std::int32_t r = 1; r <= count; ++r) {
    const JournalLine fields = read_tran(ctx, r);
    if (!taken_into_journal_list(fields)) continue;
    list.push_back({fields.code, fields.account, static_cast<std::int16_t>(r)});
  }
}

}  // namespace tq
