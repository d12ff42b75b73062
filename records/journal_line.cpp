/*
 * Converts journal lines to and from 54-byte records, with the amount kept as a binary double.
 */
#include "records/journal_line.h"

namespace tq::journal {

JournalLine decode(std::span<const std::uint8_t> record) {
  // Filled by position: the five texts share one type, so swapping two would still compile but mix
  // up the members.
  return {get_text(record, kCode),        get_text(record, kDate),    get_text(record, kReference),
          get_text(record, kDescription), get_text(record, kAccount), get_f64(record, kAmount)};
}

std::vector<std::uint8_t> encode(const JournalLine& line) {
  std::vector<std::uint8_t> record(kLength, 0);
  put_text(record, kCode, line.code);
  put_text(record, kDate, line.date);
  put_text(record, kReference, line.reference);
  put_text(record, kDescription, line.description);
  put_text(record, kAccount, line.account);
  put_f64(record, kAmount, line.amount);
  return record;
}

}  // namespace tq::journal
