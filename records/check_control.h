#pragma once
// The check control file "CHECK.CTL": one record of 12 bytes, every byte owned.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/fields.h"

namespace tq {

namespace check_control {
inline constexpr std::size_t kLength = 12;
inline constexpr Int32Field kNumber{0};
inline constexpr TextField kText{4, 8};
}  // namespace check_control

struct CheckControl {
  std::int32_t number = 0;
  std::string text;  // 8 characters
};

namespace check_control {
CheckControl decode(std::span<const std::uint8_t> record);
std::vector<std::uint8_t> encode(const CheckControl& value);
}  // namespace check_control

}  // namespace tq
