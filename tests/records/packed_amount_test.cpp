/*
 * Pins down the five-byte stored form of a money amount: a little-endian signed 32-bit whole part
 * followed by one byte of hundredths. One table of amounts and their bytes drives both directions,
 * and further tests cover runs of amounts, short fields, the 32-bit limits and the agreement of
 * amount_fits with encode_amount. The whole part is rounded down, not toward zero, so the
 * hundredths are added to it for negative amounts too.
 */
#include "records/packed_amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

#include "platform/failure.h"

namespace tq {
namespace {

using Packed = std::array<std::uint8_t, kPackedSize>;

struct AmountCase {
  double amount;
  // -12.34 is stored as -13 (F3 FF FF FF) plus 66 hundredths (0x42), and -0.99 as -1 plus 1
  // hundredth. An amount that rounds up to a full unit carries: 12.999 becomes 13 and 0, not 12
  // and 100.
  Packed bytes;
};

// The stored forms every writer of the package produces and every reader expects.
const AmountCase kStoredForms[] = {
    {0, {0x00, 0x00, 0x00, 0x00, 0x00}},      {12.34, {0x0C, 0x00, 0x00, 0x00, 0x22}},
    {-12.34, {0xF3, 0xFF, 0xFF, 0xFF, 0x42}}, {-0.01, {0xFF, 0xFF, 0xFF, 0xFF, 0x63}},
    {-0.99, {0xFF, 0xFF, 0xFF, 0xFF, 0x01}},  {-100, {0x9C, 0xFF, 0xFF, 0xFF, 0x00}},
    {12.5, {0x0C, 0x00, 0x00, 0x00, 0x32}},   {13.5, {0x0D, 0x00, 0x00, 0x00, 0x32}},
    {12.994, {0x0C, 0x00, 0x00, 0x00, 0x63}}, {12.999, {0x0D, 0x00, 0x00, 0x00, 0x00}},
    {300.25, {0x2C, 0x01, 0x00, 0x00, 0x19}}, {-300.25, {0xD3, 0xFE, 0xFF, 0xFF, 0x4B}},
};

TEST(PackedAmount, EncodesTheStoredForms) {
  for (const auto& c : kStoredForms) {
    EXPECT_EQ(encode_amount(c.amount), c.bytes) << c.amount;
  }
}

TEST(PackedAmount, DecodesTheStoredForms) {
  for (const auto& c : kStoredForms) {
    // 12.994 and 12.999 are stored rounded to the hundredth.
    const double expected = std::round(c.amount * 100) / 100;
    // Hundredths such as 0.34 have no exact binary form, so the comparison allows a tolerance far
    // below one hundredth.
    EXPECT_NEAR(decode_amount(c.bytes), expected, 1e-9) << c.amount;
  }
}

TEST(PackedAmount, DecodeUsesTheHundredthsByteUnchecked) {
  const Packed over = {0x0C, 0x00, 0x00, 0x00, 0x96};  // 150 hundredths
  EXPECT_NEAR(decode_amount(over), 13.50, 1e-9);
  // The largest whole part with the largest byte decodes to 2147483649.55, an amount that
  // encode_amount itself refuses.
  const Packed top = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF};
  EXPECT_NEAR(decode_amount(top), 2147483647.0 + 2.55, 1e-6);
  const Packed bottom = {0x00, 0x00, 0x00, 0x80, 0x00};
  EXPECT_EQ(decode_amount(bottom), -2147483648.0);
}

TEST(PackedAmount, RunsLieEndToEnd) {
  const std::vector<double> values = {1.25, -2.5, 0};
  const auto run = encode_run(values);
  ASSERT_EQ(run.size(), 15u);
  // Positions count from 1: amount i starts at byte 5 * (i - 1), so amount 2 starts at byte 5.
  for (std::size_t i = 1; i <= values.size(); ++i) {
    EXPECT_DOUBLE_EQ(decode_amount(run, i), values[i - 1]) << i;
  }
  const std::vector<double> zeros(3, 0.0);
  EXPECT_EQ(encode_run(zeros), std::vector<std::uint8_t>(15, 0));
  EXPECT_TRUE(encode_run({}).empty());
}

TEST(PackedAmount, DecodeOfAShortFieldReadsMissingBytesAsZero) {
  const std::vector<std::uint8_t> field = {0x0C, 0x00, 0x00, 0x00, 0x22, 0x05};
  // Amount 2 has just its first byte, 0x05; the four absent ones count as zero and give 5.0.
  // Amount 3 lies wholly past the end and 0 is no position, yet both give 0.0 rather than an
  // error.
  EXPECT_EQ(decode_amount(field, 2), 5.0);
  EXPECT_EQ(decode_amount(field, 3), 0.0);
  EXPECT_EQ(decode_amount(field, 0), 0.0);
}

TEST(PackedAmount, WholePartAtTheLimitsIsStored) {
  EXPECT_EQ(encode_amount(2147483647.99), (Packed{0xFF, 0xFF, 0xFF, 0x7F, 0x63}));
  // Half-way up rounds the whole part to the even 2^31, which the hundredths bring back.
  EXPECT_EQ(encode_amount(2147483647.5), (Packed{0xFF, 0xFF, 0xFF, 0x7F, 0x32}));
  EXPECT_EQ(encode_amount(-2147483648.0), (Packed{0x00, 0x00, 0x00, 0x80, 0x00}));
  // Rounded down, the whole part is exactly -2^31, which leaves 25 hundredths (0x19).
  EXPECT_EQ(encode_amount(-2147483647.75), (Packed{0x00, 0x00, 0x00, 0x80, 0x19}));
}

TEST(PackedAmount, WholePartOutsideThirtyTwoBitsIsRefusedNeverWrapped) {
  // 2147483647.996 is below 2^31, but its hundredths round to 100 and carry the whole part out of
  // range. -2147483648.01 would need the whole part -2147483649.
  const double refused[] = {2147483648.0,
                            2147483647.996,
                            -2147483648.01,
                            1e15,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double value : refused) {
    try {
      encode_amount(value);
      // Reached when nothing was thrown. The explicit try lets the code of the failure be compared
      // as well as its type.
      ADD_FAILURE() << "stored " << value;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), code::kOverflow) << value;
    }
  }
  const std::vector<double> run = {1, 3e9};
  EXPECT_THROW(encode_run(run), Failure);
}

// amount_fits says what the encoding would do, at the limits and a step either side.
TEST(PackedAmount, FitsJudgesAsTheEncodingDoes) {
  const auto encodes = [](double value) {
    try {
      encode_amount(value);
      return true;
    } catch (const Failure&) {
      return false;
    }
  };
  for (const double limit :
       {2147483646.0, 2147483647.0, 2147483647.5, 2147483647.995, 2147483648.0, -2147483647.0,
        -2147483648.0, -2147483648.005, -2147483649.0, 0.0, 1e300,
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    // Eight neighbouring doubles upward from the limit, and their negatives downward, cross both
    // ends of the range in the smallest steps a double allows. Infinity and NaN stay what they are
    // under nextafter.
    for (double value = limit, step = 0; step < 8; ++step) {
      EXPECT_EQ(amount_fits(value), encodes(value)) << std::setprecision(17) << value;
      EXPECT_EQ(amount_fits(-value), encodes(-value)) << std::setprecision(17) << -value;
      value = std::nextafter(value, std::numeric_limits<double>::infinity());
    }
    for (const double near : {limit - 0.005, limit + 0.005, limit - 0.5, limit + 0.5}) {
      EXPECT_EQ(amount_fits(near), encodes(near)) << std::setprecision(17) << near;
    }
  }
}

TEST(PackedAmount, EveryHundredthSurvivesARoundTrip) {
  // The step of 7 shares no factor with 100, so all 100 values of the hundredths occur without
  // trying each amount in the range.
  for (int cents = -100000; cents <= 100000; cents += 7) {
    const double amount = cents / 100.0;
    const auto packed = encode_amount(amount);
    EXPECT_LE(packed[4], 99) << amount;
    // Bytes are compared here, not doubles: a tiny error left by decoding must not move the amount
    // to a neighbouring hundredth.
    EXPECT_EQ(encode_amount(decode_amount(packed)), packed) << amount;
    ASSERT_NEAR(decode_amount(packed), amount, 1e-9);
  }
}

}  // namespace
}  // namespace tq
