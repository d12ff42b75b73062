/*
 * Checks three number helpers: format_mask, which lays a value out in a picture of # signs,
 * round_half_even and numeric_value, which reads a number from the start of a text. The two
 * roundings differ on purpose in these tables: the mask takes a half-way value away from zero, the
 * other to the even neighbour. Both judge half-way by the decimal digits of the value and not by
 * its binary form. Values that overflow on reading must raise a Failure with the overflow code.
 */
#include "records/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/failure.h"

namespace tq {
namespace {

// n must not be negative, as the cast would turn it into a huge length.
std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

struct MaskCase {
  double value;
  const char* mask;
  std::string shown;
};

TEST(FormatMask, FillsTheFieldRightAligned) {
  // Commas and the point count as positions. "#,###,###.##" is twelve wide and "-12.50" takes six,
  // which leaves six blanks. "-99,999.99" fills its ten positions exactly, so no percent sign
  // appears. A mask without commas gives a number without commas.
  const MaskCase cases[] = {
      {-12.5, "#,###,###.##", blanks(6) + "-12.50"},
      {1234.5, "###,###.##", blanks(2) + "1,234.50"},
      {12, "####", "  12"},
      {0, "###,###,###.##", blanks(10) + "0.00"},
      {1234.5, "###,###,###.##", blanks(6) + "1,234.50"},
      {-5, "###,###,###.##", blanks(9) + "-5.00"},
      {1234567.891, "#########.##", "  1234567.89"},
      {999999.99, "###,###.##", "999,999.99"},
      {-99999.99, "###,###.##", "-99,999.99"},
      {1234567.5, "#,###,###.##", "1,234,567.50"},
      {123456789012.0, "###,###,###.##", "%123,456,789,012.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_mask(c.value, c.mask), c.shown) << c.value << " " << c.mask;
  }
}

TEST(FormatMask, ValuesBelowOneShowAZeroBeforeThePoint) {
  EXPECT_EQ(format_mask(0.5, "###,###.##"), blanks(6) + "0.50");
  EXPECT_EQ(format_mask(-0.07, "###,###.##"), blanks(5) + "-0.07");
  EXPECT_EQ(format_mask(0.4, "####"), "   0");
  // Where no position is free the zero gives way before anything else does.
  EXPECT_EQ(format_mask(-0.5, "#.##"), "-.50");
  // Without a sign the only position before the point is free again, so the zero is shown.
  EXPECT_EQ(format_mask(0.5, "#.##"), "0.50");
}

TEST(FormatMask, TooWideIsShownInFullAfterAPercentSign) {
  EXPECT_EQ(format_mask(12345, "####"), "%12345");
  EXPECT_EQ(format_mask(-1234, "####"), "%-1234");  // the sign takes a position
  EXPECT_EQ(format_mask(-123, "####"), "-123");
  EXPECT_EQ(format_mask(1234567.5, "###,###.##"), "%1,234,567.50");
  EXPECT_EQ(format_mask(-123456.5, "###,###.##"), "%-123,456.50");
  EXPECT_EQ(format_mask(12345678, "#,###,###.##"), "%12,345,678.00");
  // The digits are written out in full even beyond the range of a 64-bit integer.
  EXPECT_EQ(format_mask(1e20, "####"), "%100000000000000000000");
  // Rounding can be what makes a number too wide.
  EXPECT_EQ(format_mask(9999.5, "####"), "%10000");
  // Rounds up to 1,000,000.00, which takes twelve positions where the mask has ten.
  EXPECT_EQ(format_mask(999999.995, "###,###.##"), "%1,000,000.00");
}

TEST(FormatMask, RoundsHalfAwayFromZeroAsTheValueIsWritten) {
  // The doubles for 2.675 and 1.005 lie just below the half-way point, yet both are expected to
  // round up, because the shortest decimal form decides. 1.0049999 is below half-way as written
  // too and goes down.
  const MaskCase cases[] = {
      {0.125, "###,###.##", blanks(6) + "0.13"},
      {-0.125, "###,###.##", blanks(5) + "-0.13"},
      {2.675, "###,###.##", blanks(6) + "2.68"},
      {1.005, "###,###.##", blanks(6) + "1.01"},
      {2.5, "####", "   3"},
      {-2.5, "####", "  -3"},
      {0.1 + 0.2, "###,###.##", blanks(6) + "0.30"},
      {1.0049999, "###,###.##", blanks(6) + "1.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_mask(c.value, c.mask), c.shown) << c.value << " " << c.mask;
  }
}

TEST(FormatMask, NegativeValuesThatRoundToZeroShowNoSign) {
  // The sign is settled after rounding, so -0.001 does not become -0.00.
  EXPECT_EQ(format_mask(-0.001, "###,###.##"), blanks(6) + "0.00");
  EXPECT_EQ(format_mask(-0.0, "####"), "   0");
}

TEST(FormatMask, ValuesThatAreNoNumberAreMarkedTooWide) {
  // Only the first character is fixed here; the text after the percent sign is left open.
  EXPECT_EQ(format_mask(std::numeric_limits<double>::infinity(), "####")[0], '%');
  EXPECT_EQ(format_mask(std::numeric_limits<double>::quiet_NaN(), "####")[0], '%');
}

TEST(RoundHalfEven, HalfWayGoesToTheEvenNeighbour) {
  struct Case {
    double value;
    int decimals;
    double rounded;
  };
  // Negative decimals round to tens and beyond: 1235 lies half-way between 1230 and 1240 and goes
  // to 1240, whose tens digit is even. 1234.5 is simply nearer to 1230. 0.0051 is past half-way,
  // so it goes up to 0.01 where 0.005 goes to 0.
  const Case cases[] = {
      {2.5, 0, 2},       {3.5, 0, 4},         {-2.5, 0, -2},       {-3.5, 0, -4},
      {0.125, 2, 0.12},  {0.135, 2, 0.14},    {2.675, 2, 2.68},    {2.665, 2, 2.66},
      {-12.5, 2, -12.5}, {-0.125, 2, -0.12},  {10.0 / 3, 2, 3.33}, {2.0 / 3, 2, 0.67},
      {0.005, 2, 0},     {0.0051, 2, 0.01},   {1234.5, -1, 1230},  {1235, -1, 1240},
      {99.995, 2, 100},  {0.1 + 0.2, 2, 0.3}, {1e300, 2, 1e300},   {0.4, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round_half_even(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
  }
}

TEST(RoundHalfEven, LeavesWhatCannotBeRoundedAlone) {
  EXPECT_EQ(round_half_even(0.1 + 0.2, 20), 0.1 + 0.2);  // more places than a double holds
  EXPECT_TRUE(std::isinf(round_half_even(std::numeric_limits<double>::infinity(), 2)));
  // Tested with isnan because a NaN is not equal even to itself.
  EXPECT_TRUE(std::isnan(round_half_even(std::numeric_limits<double>::quiet_NaN(), 2)));
  EXPECT_EQ(round_half_even(5, std::numeric_limits<int>::max()), 5);
  // The rounding unit is so large that 5 is nearest to 0.
  EXPECT_EQ(round_half_even(5, std::numeric_limits<int>::min()), 0);
  // -0.0 equals 0.0 in a comparison, so only the sign bit can show it.
  EXPECT_FALSE(std::signbit(round_half_even(-0.001, 2)));
}

TEST(NumericValue, ReadsTheNumberAtTheStartOfTheText) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops at the first character that cannot continue the number, so "1,234" gives 1.
  // Blanks, tabs and line feeds in front are skipped, a carriage return is not. D works as E in an
  // exponent, and an exponent without digits is dropped: "3E+" is 3. A bare & reads octal, so
  // "&17" is 15, while "&8" has no octal digit and gives 0. "0.000e999" is 0 and no overflow.
  const Case cases[] = {
      {"12.5", 12.5},    {"+5", 5},      {"-3", -3},       {"1,234", 1},
      {"12+", 12},       {"", 0},        {"abc", 0},       {" \t\n 42", 42},
      {"\r42", 0},       {".5", 0.5},    {"-.25", -0.25},  {"1.2.3", 1.2},
      {"1E3", 1000},     {"1e-2", 0.01}, {"2D2", 200},     {"2d+2", 200},
      {"3E", 3},         {"3E+", 3},     {"3Ex", 3},       {"-", 0},
      {"+.", 0},         {"- 5", 0},     {"5 6", 5},       {"007", 7},
      {"&H1F", 31},      {"&hff", 255},  {"&O17", 15},     {"&Q17", 15},
      {"&B101", 5},      {"&b2", 0},     {"&17", 15},      {"&8", 0},
      {"&", 0},          {"&H", 0},      {"  &H10", 16},   {"-&H10", 0},
      {"&HFFFF", 65535}, {"1e-400", 0},  {"0.000e999", 0}, {"123456789012", 123456789012},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numeric_value(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumericValue, NeverGivesANegativeZero) {
  EXPECT_FALSE(std::signbit(numeric_value("-0")));
  EXPECT_FALSE(std::signbit(numeric_value("-0.0e5")));
}

TEST(NumericValue, NumbersTooLargeForADoubleOverflow) {
  // 300 hexadecimal digits make a number near 2^1200, and a double ends just below 2^1024.
  const std::string huge_hex = "&H" + std::string(300, 'F');
  const std::string huge_digits = std::string(400, '9');
  // The third text has an exponent that is itself too big for a 32-bit integer.
  for (const std::string& text : {std::string("1e309"), std::string("-1D400"),
                                  std::string("99999e99999999999999999"), huge_hex, huge_digits}) {
    try {
      numeric_value(text);
      // Reached only when nothing was thrown. It is not fatal, so the remaining texts are still
      // tried.
      ADD_FAILURE() << text;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), code::kOverflow);
    }
  }
}

}  // namespace
}  // namespace tq
