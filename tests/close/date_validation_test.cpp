#include "close/date_validation.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>

#include "records/date_text.h"

namespace tq {
namespace {

struct ValidationCase {
  const char* date;
  const char* reference;
  std::int16_t result;
  // Compared even when the date is refused, since completion comes before judgment: "31" from
  // "113023" gives -1 but leaves "113123".
  const char* completed;  // the date after the call
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing row would be printed as raw bytes.
void PrintTo(const ValidationCase& c, std::ostream* os) {
  *os << "\"" << c.date << "\" from \"" << c.reference << "\"";
}

class DateValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(DateValidation, JudgesAndCompletes) {
  const ValidationCase& c = GetParam();
  // A copy the call can change in place; the row keeps the text as typed for the failure message.
  std::string date = c.date;
  EXPECT_EQ(validate_date(date, c.reference), c.result) << c.date << " / " << c.reference;
  EXPECT_EQ(date, c.completed);
}

// The length of the entry decides what the reference supplies. From "113023", four digits take the
// year, two take month and year, and one is also padded, so "5" becomes "110523".
INSTANTIATE_TEST_SUITE_P(
    Dates, DateValidation,
    ::testing::Values(
        ValidationCase{"123123", "", 0, "123123"}, ValidationCase{"022924", "", 0, "022924"},
        ValidationCase{"022923", "", -1, "022923"}, ValidationCase{"023024", "", -1, "023024"},
        ValidationCase{"043123", "", -1, "043123"}, ValidationCase{"133123", "", -1, "133123"},
        ValidationCase{"003123", "", -1, "003123"},
        ValidationCase{"120023", "", -1, "120023"},   // day 00
        ValidationCase{"100023", "", -1, "100023"},   // day 00 found as the second "00"
        ValidationCase{"123100", "", 0, "123100"},    // year 00
        ValidationCase{"022900", "", 0, "022900"},    // 00 counts as a leap year
        ValidationCase{"12312", "", 0, "012312"},     // the leading zero put back
        ValidationCase{"1231231", "", 0, "1231231"},  // judged by its first six
        // short entries completed from the reference
        ValidationCase{"1231", "113023", 0, "123123"}, ValidationCase{"15", "113023", 0, "111523"},
        ValidationCase{"5", "113023", 0, "110523"}, ValidationCase{"", "113023", 0, "113023"},
        ValidationCase{"31", "113023", -1, "113123"},
        // nothing to complete from
        ValidationCase{"15", "", -1, "15"}, ValidationCase{"15", "   ", -1, "15"},
        ValidationCase{"1231", "", -1, "1231"}, ValidationCase{"", "1130", -1, "1130"},
        ValidationCase{"0", "113023", -1, "0"},
        // separators, blanks and signs
        ValidationCase{"12-31-23", "", -1, "12-31-23"},
        ValidationCase{"12/31/23", "", -1, "12/31/23"}, ValidationCase{" 12312", "", -1, " 12312"},
        ValidationCase{"+12312", "", -1, "+12312"}));

// The close refuses a processing date that is no calendar date; every date the
// dialogue accepts must pass that rule, and every six digits it refuses must fail
// it: every month and day part from 00 to 99, in years around the leap years.
TEST(DateValidation, AgreesWithTheCalendarRuleOnSixDigits) {
  int disagreements = 0;
  for (int n = 0; n < 10000 * 8; ++n) {
    const int year = std::array{0, 1, 3, 4, 23, 24, 96, 99}[n / 10000];
    std::string date = fmt::format("{:04d}{:02d}", n % 10000, year);
    const std::string judged = date;
    const bool valid = validate_date(date, "") == kDateValid;
    if (valid != is_calendar_date(judged) && ++disagreements <= 5) ADD_FAILURE() << judged;
  }
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace tq
