#include "records/packed_amount.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/failure.h"
#include "records/fields.h"

namespace tq {

namespace {

// Nearest integer, a value exactly half-way going to the even neighbour; does not
// depend on the floating-point rounding mode in force.
double round_ties_to_even(double x) {
  const double r = std::round(x);  // half-way away from zero
  if (std::fabs(x - std::trunc(x)) == 0.5 && std::fmod(r, 2.0) != 0.0)
    return r - std::copysign(1.0, x);
  return r;
}

std::uint8_t byte_at(std::span<const std::uint8_t> field, std::size_t index) {
  return index < field.size() ? field[index] : std::uint8_t{0};
}

}  // namespace

// Bytes missing from a short field read as zero, like bytes past the end of a file.
double decode_amount(std::span<const std::uint8_t> field, std::size_t i) {
  if (i < 1) return 0.0;
  const std::size_t at = kPackedSize * (i - 1);
  std::uint32_t bits = 0;
  for (std::size_t k = 0; k < 4; ++k)
    bits |= static_cast<std::uint32_t>(byte_at(field, at + k)) << (8 * k);
  const auto whole = static_cast<std::int32_t>(bits);
  const std::uint8_t hundredths = byte_at(field, at + 4);
  return static_cast<double>(hundredths) / 100.0 + static_cast<double>(whole);
}

std::array<std::uint8_t, kPackedSize> encode_amount(double value) {
  if (!std::isfinite(value)) throw Failure(code::kOverflow);
  double whole = round_ties_to_even(value);
  double hundredths = round_ties_to_even(100.0 * (value - whole));
  if (hundredths < 0) {
    whole -= 1;
    hundredths += 100;
  }
  // The whole part is stored as it is or refused; it is never wrapped.
  if (whole < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      whole > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    throw Failure(code::kOverflow);
  }
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(whole));
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24),
          static_cast<std::uint8_t>(hundredths)};
}

std::vector<std::uint8_t> encode_run(std::span<const double> values) {
  std::vector<std::uint8_t> run;
  run.reserve(values.size() * kPackedSize);
  for (double value : values) {
    const auto packed = encode_amount(value);
    run.insert(run.end(), packed.begin(), packed.end());
  }
  return run;
}

double get_amount(std::span<const std::uint8_t> rec, PackedField field, std::size_t i) {
  return i <= field.count ? decode_amount(field_bytes(rec, field), i) : 0.0;
}

void put_amounts(std::span<std::uint8_t> rec, PackedField field, std::span<const double> amounts) {
  std::vector<double> all(field.count, 0.0);
  std::copy_n(amounts.begin(), std::min(amounts.size(), field.count), all.begin());
  put_field_bytes(rec, field, encode_run(all));
}

}  // namespace tq
