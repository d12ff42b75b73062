/*
 * Moves N amounts between an array of doubles and their packed bytes at a record offset, the
 * array's size fixing N.
 */
#pragma once
// Groups of packed amounts laid end to end inside a payroll record.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "records/packed_amount.h"

namespace tq {

template <std::size_t N>
void decode_group(std::span<const std::uint8_t> record, std::size_t offset,
                  std::array<double, N>& amounts) {
  // The record must already reach offset + N * kPackedSize, since subspan does not check.
  const auto field = record.subspan(offset, N * kPackedSize);
  for (std::size_t k = 0; k < N; ++k) amounts[k] = decode_amount(field, k + 1);
}

template <std::size_t N>
void store_group(std::span<std::uint8_t> record, std::size_t offset,
                 const std::array<double, N>& amounts) {
  // Encoding finishes before copying, so a failed encode leaves the record unchanged.
  const auto run = encode_run(amounts);
  std::copy(run.begin(), run.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace tq
