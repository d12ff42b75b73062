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

// A run of `count` packed amounts inside a record.
struct PackedField {
  std::size_t offset;
  std::size_t count;
  std::size_t width = count * kPackedSize;
};

// Amount i (from 1) of a run. Never fails; the hundredths byte is used unchecked.
double decode_amount(std::span<const std::uint8_t> field, std::size_t i = 1);
// Throws Failure(code::kOverflow) when the whole part does not fit 32 bits.
std::array<std::uint8_t, kPackedSize> encode_amount(double value);
// Whether encode_amount takes the value: the same judgement, without the bytes.
bool amount_fits(double value);
std::vector<std::uint8_t> encode_run(std::span<const double> values);

// Amount i (from 1) of a run inside a record.
double get_amount(std::span<const std::uint8_t> rec, PackedField field, std::size_t i);
// The amounts of a run, `field.count` of them.
template <std::size_t N>
std::array<double, N> get_amounts(std::span<const std::uint8_t> rec, PackedField field) {
  std::array<double, N> amounts{};
  for (std::size_t k = 0; k < N && k < field.count; ++k) amounts[k] = get_amount(rec, field, k + 1);
  return amounts;
}
// Stores the amounts into the run, zero amounts after the last one given. Throws
// Failure(code::kOverflow), the record unchanged, when one does not fit.
void put_amounts(std::span<std::uint8_t> rec, PackedField field, std::span<const double> amounts);

}  // namespace tq
