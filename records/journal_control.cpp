/*
 * Converts the journal control record to and from bytes, both directions sharing one set of
 * fields.
 */
#include "records/journal_control.h"

namespace tq::control {

JournalControl decode(std::span<const std::uint8_t> record) {
  // The values fill JournalControl by position, so their order must match its member declarations.
  return {get_i16(record, kEntryCount), get_f64(record, kBalance), get_text(record, kReportFlags),
          get_f32(record, kKeptNumber)};
}

std::vector<std::uint8_t> encode(const JournalControl& value) {
  std::vector<std::uint8_t> record(kLength, 0);
  put_i16(record, kEntryCount, value.entry_count);
  put_f64(record, kBalance, value.balance);
  put_text(record, kReportFlags, value.report_flags);
  put_f32(record, kKeptNumber, value.kept_number);
  return record;
}

}  // namespace tq::control
