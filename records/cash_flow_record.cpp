/*
 * Reads and writes a cash-flow line through one field table, so a change of layout there reaches
 * decode and encode alike.
 */
#include "records/cash_flow_record.h"

#include "records/history_fields.h"

namespace tq::cash_flow {

namespace {

constexpr HistoryFields kHistoryFields{kNumber, kDescription, kTypeCodes, kCurrent, kHistory};

}  // namespace

CashFlowRecord decode(std::span<const std::uint8_t> record) {
  CashFlowRecord value;
  decode_history_fields(record, kHistoryFields, value);
  return value;
}

std::vector<std::uint8_t> encode(const CashFlowRecord& value) {
  // The history ends at 76 + 14 x 5 = 146, the record's end.
  std::vector<std::uint8_t> record(kLength, 0);
  encode_history_fields(value, kHistoryFields, record);
  return record;
}

}  // namespace tq::cash_flow
