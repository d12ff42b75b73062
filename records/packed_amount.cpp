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
// depend on the floating-point rounding mode in force. Below 2^52 the whole part
// and the fraction are both exact, so the half-way case is seen exactly. Without
// branches on the fraction, which no predictor foresees for amounts. A zero comes
// back as +0 or -0 either way: an encoded amount does not keep the sign of zero.
[[gnu::always_inline]] inline double round_ties_to_even(double x) {
  if (!(std::fabs(x) < 0x1p52)) return x;               // whole already, or infinite or NaN
  const auto truncated = static_cast<std::int64_t>(x);  // toward zero
  const auto whole = static_cast<double>(truncated);
  const double fraction = x - whole;
  const int odd = static_cast<int>(truncated & 1);
  const int up = static_cast<int>(fraction > 0.5) | (static_cast<int>(fraction == 0.5) & odd);
  const int down = static_cast<int>(fraction < -0.5) | (static_cast<int>(fraction == -0.5) & odd);
  return whole + static_cast<double>(up - down);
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
  std::uint8_t hundredths = 0;
  if (at + kPackedSize <= field.size()) {
    const std::uint8_t* p = field.data() + at;
    bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    hundredths = p[4];
  } else {
    for (std::size_t k = 0; k < 4; ++k)
      bits |= static_cast<std::uint32_t>(byte_at(field, at + k)) << (8 * k);
    hundredths = byte_at(field, at + 4);
  }
  const auto whole = static_cast<std::int32_t>(bits);
  return static_cast<double>(hundredths) / 100.0 + static_cast<double>(whole);
}

namespace {

// An amount as whole units (the floor) and hundredths.
struct SplitAmount {
  double whole, hundredths;
};

[[gnu::always_inline]] inline SplitAmount split_amount(double value) {
  double whole = round_ties_to_even(value);
  double hundredths = round_ties_to_even(100.0 * (value - whole));
  if (hundredths < 0) {
    whole -= 1;
    hundredths += 100;
  }
  return {whole, hundredths};
}

// The whole part is stored as it is or refused; it is never wrapped.
[[gnu::always_inline]] inline bool whole_fits(double whole) {
  return whole >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
         whole <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

// The five bytes of an amount into out.
void encode_into(double value, std::uint8_t* out) {
  if (!std::isfinite(value)) throw Failure(code::kOverflow);
  const auto [whole, hundredths] = split_amount(value);
  if (!whole_fits(whole)) throw Failure(code::kOverflow);
  const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(whole));
  out[0] = static_cast<std::uint8_t>(bits);
  out[1] = static_cast<std::uint8_t>(bits >> 8);
  out[2] = static_cast<std::uint8_t>(bits >> 16);
  out[3] = static_cast<std::uint8_t>(bits >> 24);
  out[4] = static_cast<std::uint8_t>(hundredths);
}

}  // namespace

bool amount_fits(double value) {
  // Within a unit and a half of the limits the split cannot take the whole part
  // past them: most amounts need no more than this look.
  constexpr double kSurelyFits = std::numeric_limits<std::int32_t>::max() - 1;
  if (std::fabs(value) <= kSurelyFits) return true;
  return std::isfinite(value) && whole_fits(split_amount(value).whole);
}

std::array<std::uint8_t, kPackedSize> encode_amount(double value) {
  std::array<std::uint8_t, kPackedSize> packed;
  encode_into(value, packed.data());
  return packed;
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

// Encoded first into a buffer of its own, so that a refused amount leaves the
// record as it was; the runs of the formats are short enough for the stack.
void put_amounts(std::span<std::uint8_t> rec, PackedField field, std::span<const double> amounts) {
  const auto target = bytes_at(rec, field.offset, field.width);
  constexpr std::size_t kOnStack = 32;
  if (field.count > kOnStack) {
    std::vector<double> all(field.count, 0.0);
    std::copy_n(amounts.begin(), std::min(amounts.size(), field.count), all.begin());
    put_field_bytes(rec, field, encode_run(all));
    return;
  }
  std::array<std::uint8_t, kOnStack * kPackedSize> run{};
  const std::size_t given = std::min(amounts.size(), field.count);
  for (std::size_t k = 0; k < given; ++k) encode_into(amounts[k], run.data() + k * kPackedSize);
  // Zero amounts encode as zero bytes; the field beyond its runs is zero too.
  const std::size_t stored = std::min(target.size(), field.count * kPackedSize);
  std::memcpy(target.data(), run.data(), stored);
  std::fill(target.begin() + static_cast<std::ptrdiff_t>(stored), target.end(), std::uint8_t{0});
}

}  // namespace tq
