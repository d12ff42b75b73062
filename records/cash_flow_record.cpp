#include "records/cash_flow_record.h"

namespace tq::cash_flow {

CashFlowRecord decode(std::span<const std::uint8_t> record) {
  return {get_text(record, kNumber), get_text(record, kDescription), get_text(record, kTypeCodes),
          get_amounts<3>(record, kCurrent), get_amounts<14>(record, kHistory)};
}

std::vector<std::uint8_t> encode(const CashFlowRecord& value) {
  std::vector<std::uint8_t> record(kLength, 0);
  put_text(record, kNumber, value.number);
  put_text(record, kDescription, value.description);
  put_text(record, kTypeCodes, value.type_codes);
  put_amounts(record, kCurrent, value.current);
  put_amounts(record, kHistory, value.history);
  return record;
}

}  // namespace tq::cash_flow
