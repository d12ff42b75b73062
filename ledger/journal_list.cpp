// The journal list: the prior-period adjustments, reversing and recurring entries of
// the journal, in journal order, with no limit on their number.
#include "ledger/journal.h"
#include "ledger/ledger_close.h"
#include "platform/ascii.h"
#include "records/fields.h"

namespace tq {

void collect_journal_list(CloseContext& ctx) {
  auto& list = ctx.ledger.journal_list;
  list.clear();
  const std::int16_t count = ctx.control.journal_entry_count;
  for (std::int32_t r = 1; r <= count; ++r) {
    const JournalLine fields = read_tran(ctx, r);
    const std::string code = ascii_upper(fields.code);
    if (code != "PADJ" && code != "REVJ" && code != "RECJ") continue;
    if (trim_right(fields.account) == "*") continue;  // never collected
    list.push_back({fields.code, fields.account, static_cast<std::int16_t>(r)});
  }
}

}  // namespace tq
