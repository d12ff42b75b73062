#pragma once
// What a chart-of-accounts record and a cash-flow record have in common, each at
// its own offsets: the number, the description, the type codes, the three current
// amounts and the fourteen entries of the balance history.

#include <span>

#include "records/fields.h"
#include "records/packed_amount.h"

namespace tq {

struct HistoryFields {
  TextField number, description, type_codes;
  PackedField current, history;
};

// Record: a value with the members number, description, type_codes, current (3
// amounts) and history (14 amounts).
template <typename Record>
void decode_history_fields(std::span<const std::uint8_t> record, const HistoryFields& at,
                           Record& value) {
  value.number = get_text(record, at.number);
  value.description = get_text(record, at.description);
  value.type_codes = get_text(record, at.type_codes);
  value.current = get_amounts<3>(record, at.current);
  value.history = get_amounts<14>(record, at.history);
}

template <typename Record>
void encode_history_fields(const Record& value, const HistoryFields& at,
                           std::span<std::uint8_t> record) {
  put_text(record, at.number, value.number);
  put_text(record, at.description, value.description);
  put_text(record, at.type_codes, value.type_codes);
  put_amounts(record, at.current, value.current);
  put_amounts(record, at.history, value.history);
}

}  // namespace tq
