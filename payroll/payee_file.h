#pragma once
// The payee files and the steps that read and write one payee record.

#include <cstdint>
#include <string_view>

#include "context/close_context.h"

namespace tq {

namespace payee_files {
inline constexpr std::string_view kIndex = "\\PAYEE.idx";
inline constexpr std::string_view kRecords = "\\PAYEE.fil";
inline constexpr int kIndexSlot = 4;
inline constexpr int kRecordSlot = 5;
}  // namespace payee_files

// READPAYEE: reads record `record_number` of the payee file (slot 5), whole; zeros
// where the read gave nothing.
Bytes read_payee(CloseContext& ctx, std::int32_t record_number);

// WRITEPAYEE: clears the current amounts of the record, and the year-to-date
// amounts when the clear-YTD flag is on, and writes it back under the record
// number it was read from (not in demo mode).
void write_payee(CloseContext& ctx, std::int32_t record_number, Bytes record);

}  // namespace tq
