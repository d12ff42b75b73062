/*
 * Checks the helpers that read six-character dates, month, day, then a two-digit year, and
 * four-digit fiscal year ends. Reading a part is lenient and yields a number even for blank, short
 * or non-numeric text, whereas the two validity checks accept digits only and an exact length.
 */
#include "records/date_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tq {
namespace {

TEST(DateText, PartsAreTheNumbersTheirTwoCharactersSpell) {
  // A part reads at most two characters from its position: "12312" at 4 has just the "2" left, and
  // "1231" at 4 has nothing and gives 0.
  const struct {
    const char* text;
    std::size_t pos;
    int part;
  } cases[] = {
      {"063023", 0, 6},
      {"063023", 2, 30},
      {"063023", 4, 23},
      {" 5", 0, 5},
      {"5/", 0, 5},
      // Whole numbers, a half to even.
      {"-5", 0, -5},
      {".6", 0, 1},
      {".5", 0, 0},
      {"1.", 0, 1},
      // Past the end of a short text.
      {"12312", 4, 2},
      {"1231", 4, 0},
      {"", 0, 0},
      {"ab", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(date_part(c.text, c.pos), c.part) << '"' << c.text << "\" at " << c.pos;
  }
  EXPECT_EQ(date_month("123199"), 12);
  EXPECT_EQ(date_day("123199"), 31);
  EXPECT_EQ(date_year("123199"), 99);
}

TEST(DateText, EveryFourthYearLeapsThe00sToo) {
  EXPECT_TRUE(is_leap_year(0));
  EXPECT_TRUE(is_leap_year(24));
  EXPECT_TRUE(is_leap_year(2000));
  EXPECT_FALSE(is_leap_year(23));
  EXPECT_FALSE(is_leap_year(99));
  EXPECT_EQ(leap_indicator(24), 2);
  EXPECT_EQ(leap_indicator(2023), 1);
  EXPECT_EQ(month_length(2, true), 29);
  EXPECT_EQ(month_length(2, false), 28);
  // A month number past 12 gets 30 days instead of a failure.
  EXPECT_EQ(month_length(13, false), 30);
}

TEST(DateText, TwoDigitsWithALeadingZero) {
  EXPECT_EQ(two_digits(0), "00");
  EXPECT_EQ(two_digits(7), "07");
  EXPECT_EQ(two_digits(99), "99");
  EXPECT_EQ(two_digits(100), "100");  // nothing is cut
  EXPECT_EQ(two_digits(-5), "-05");
  // The smallest int has no positive counterpart, so dropping the sign by plain negation would
  // overflow here.
  EXPECT_EQ(two_digits(std::numeric_limits<int>::min()), "-2147483648");
}

TEST(DateText, CalendarDatesAreSixDigitsOfAMonthAndADayItHas) {
  for (const char* date : {"123123", "013100", "022924", "022900", "043023", "010199", "093023"}) {
    EXPECT_TRUE(is_calendar_date(date)) << date;
  }
  // Built by count, because a NUL in a plain literal would end the text early. The list below
  // holds std::string for the same reason.
  const std::string nuls(6, '\0');
  const std::vector<std::string> no_dates = {
      "      ",  nuls,     std::string("05") + nuls.substr(0, 2) + "23",
      "003123",  "133123", "993123",
      "120023",  "043123", "022923",
      "023024",  " 53123", "05312 ",
      "5/3123",  "-53123", "12312",
      "1231231", ""};
  for (const std::string& date : no_dates) {
    EXPECT_FALSE(is_calendar_date(date)) << '"' << date << '"';
  }
}

// The texts the close forms from the client file's number (630 gives "0630", 5
// gives "05", -1 gives "0-1"): four digits of a month 01 to 12 name a month, with
// any day; nothing else does.
TEST(DateText, FiscalYearEndsAreFourDigitsOfAMonth) {
  for (const char* mmdd : {"1231", "0630", "0100", "0131", "1200", "1299", "0229"}) {
    EXPECT_TRUE(is_fiscal_year_end(mmdd)) << mmdd;
  }
  // "031" and "099" fail on their length, "1300" on its month, and "12 1" on the blank among its
  // digits.
  for (const char* mmdd : {"00", "05", "031", "099", "1300", "1331", "2000", "9999", "10000",
                           "32767", "0-1", "-1231", "-32768", "", "12 1", " 630"}) {
    EXPECT_FALSE(is_fiscal_year_end(mmdd)) << '"' << mmdd << '"';
  }
}

}  // namespace
}  // namespace tq
