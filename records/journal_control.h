#pragma once
// The journal control file "GLTRAN.CTL": one record of 39 bytes, every byte owned.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/fields.h"

namespace tq {

namespace control {
inline constexpr std::size_t kLength = 39;
inline constexpr Int16Field kEntryCount{0};
inline constexpr DoubleField kBalance{2};
inline constexpr TextField kReportFlags{10, 25};
inline constexpr SingleField kKeptNumber{35};
}  // namespace control

struct JournalControl {
  std::int16_t entry_count = 0;  // journal records in use
  double balance = 0;            // the journal's sum; zero when in balance
  std::string report_flags;      // 25 characters
  float kept_number = 0;         // carried, rounded to a whole number by the close
};

namespace control {
// A record of kLength bytes.
JournalControl decode(std::span<const std::uint8_t> record);
std::vector<std::uint8_t> encode(const JournalControl& value);
}  // namespace control

}  // namespace tq
