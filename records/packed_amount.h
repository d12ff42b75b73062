#pragma once
// Packed amount: 5 bytes, whole units (signed 32-bit LE, the floor of the amount)
// then hundredths (unsigned byte). Runs of amounts lie end to end.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tq {

inline constexpr std::size_t kPackedSize = 5;

// Amount i (from 1) of a run. Never fails; the hundredths byte is used unchecked.
double decode_amount(std::span<const std::uint8_t> field, std::size_t i = 1);
// Throws Failure(code::kOverflow) when the whole part does not fit 32 bits.
std::array<std::uint8_t, kPackedSize> encode_amount(double value);
std::vector<std::uint8_t> encode_run(std::span<const double> values);

}  // namespace tq
