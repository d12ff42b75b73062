// Packed amounts: any bytes decode to a finite number; any finite value either
// encodes to bytes that decode to it rounded to the hundredth and encode again
// to the same bytes, or is refused with code 6 because its whole part does not
// fit 32 bits.
//
// Input: the bytes are decoded as a run; their first 8 bytes (raw IEEE bits) and
// their first 4 (hundredths of a 32-bit integer) are encoded.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz_check.h"
#include "platform/failure.h"
#include "records/packed_amount.h"

namespace {

constexpr double kLowest = -2147483648.0;
constexpr double kHighest = 2147483647.0;

void check_encoding(double value) {
  std::array<std::uint8_t, tq::kPackedSize> packed{};
  try {
    packed = tq::encode_amount(value);
  } catch (const tq::Failure& failure) {
    FUZZ_CHECK(failure.code() == tq::code::kOverflow);
    // Refused only where the amount rounded to the hundredth leaves the range.
    FUZZ_CHECK(!std::isfinite(value) || value < kLowest - 0.004 || value >= kHighest + 0.994);
    return;
  }
  FUZZ_CHECK(std::isfinite(value));
  FUZZ_CHECK(packed[4] <= 99);
  const double decoded = tq::decode_amount(packed);
  FUZZ_CHECK(std::fabs(decoded - value) <= 0.005 + 1e-6);
  FUZZ_CHECK(tq::encode_amount(decoded) == packed);
  const double whole = static_cast<double>(static_cast<std::int32_t>(
      packed[0] | packed[1] << 8 | packed[2] << 16 | static_cast<std::uint32_t>(packed[3]) << 24));
  FUZZ_CHECK(whole == std::floor(decoded));  // the whole units are the floor
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> field(data, size);
  for (std::size_t i = 0; i <= size / tq::kPackedSize + 1; ++i) {
    const double amount = tq::decode_amount(field, i);
    FUZZ_CHECK(std::isfinite(amount));
    FUZZ_CHECK(amount >= kLowest && amount <= kHighest + 2.55);
  }

  std::uint64_t bits = 0;
  std::memcpy(&bits, data, size < 8 ? size : 8);
  double raw = 0;
  std::memcpy(&raw, &bits, sizeof raw);
  check_encoding(raw);

  std::int32_t hundredths = 0;
  std::memcpy(&hundredths, data, size < 4 ? size : 4);
  check_encoding(hundredths / 100.0);
  check_encoding(hundredths / 1000.0);
  return 0;
}
