/*
 * Translates one journal record to and from its six fields, with the same offsets and widths in
 * both directions. Reading and writing keep no state between calls, so a caller changes an entry
 * by reading it, altering the fields and writing them back under the same number.
 */
#include "records/journal.h"

#include "records/fields.h"
#include "records/record_layouts.h"

namespace tq {

JournalFields read_journal_record(CloseContext& ctx, std::int32_t record_number) {
  const Bytes record = ctx.read(kJournalSlot, record_number);
  JournalFields fields;
  // The caller gets fields as they are first constructed, not an error, so it cannot tell this
  // case from the return alone.
  if (record.size() < journal::kLength) return fields;  // failed with the trap off
  fields.code = get_text(record, journal::kCode, 4);
  fields.date = get_text(record, journal::kDate, 6);
  fields.reference = get_text(record, journal::kReference, 5);
  fields.description = get_text(record, journal::kDescription, 25);
  fields.account = get_text(record, journal::kAccount, 6);
  fields.amount = get_f64(record, journal::kAmount);
  return fields;
}

JournalFields read_tran(CloseContext& ctx, std::int32_t record_number) {
  ctx.trace("ReadTran");
  return read_journal_record(ctx, record_number);
}

void write_journal_record(CloseContext& ctx, std::int32_t record_number,
                          const JournalFields& fields) {
  Bytes record(journal::kLength, 0);
  put_text(record, journal::kCode, 4, fields.code);
  put_text(record, journal::kDate, 6, fields.date);
  put_text(record, journal::kReference, 5, fields.reference);
  put_text(record, journal::kDescription, 25, fields.description);
  put_text(record, journal::kAccount, 6, fields.account);
  // The amount is stored as a full double, not packed as in the account records, so it reads back
  // bit for bit.
  put_f64(record, journal::kAmount, fields.amount);
  if (ctx.demo()) return;
  ctx.write(kJournalSlot, record_number, record);
}

}  // namespace tq
