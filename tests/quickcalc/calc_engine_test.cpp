#include "quickcalc/calc_engine.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace tq {
namespace {

// One step of the operator, as the dialog turns it into engine calls:
//   "k:TEXT"  TEXT keyed on the pad, one character at a time; after each the box
//             reports its text (which may apply the entry at once);
//   "e:TEXT"  TEXT typed into the entry box, then Enter;
//   "C"       the clear key.
void run_step(CalcEngine& engine, const std::string& step) {
  if (step == "C") {
    engine.clear();
  } else if (step.rfind("k:", 0) == 0) {
    for (char key : step.substr(2)) {
      // The append stands for the key and the second call for the box's change notification, which
      // is what lets an operator act. The entry is read afresh for each key because an applied
      // operation empties it.
      engine.append(key);
      engine.entry_changed(engine.entry());
    }
  } else if (step.rfind("e:", 0) == 0) {
    // The whole text arrives in a single notification, as if typed in one go, and confirm then
    // plays Enter.
    engine.entry_changed(step.substr(2));
    engine.confirm();
  } else {
    // FAIL returns from this function only, so the caller's loop goes on with the next step. It
    // needs a function returning void.
    FAIL() << "bad step " << step;
  }
}

struct EngineCase {
  const char* name;
  std::vector<std::string> steps;
  std::int64_t total;  // hundredths
  // Empty unless a case says otherwise, since an applied entry leaves the box empty.
  std::string entry = "";
};

constexpr std::int64_t kMax = INT64_MAX;

// Steps whose amounts are exact in hundredths, reaching the ends of the count.
const std::vector<std::string> kToLargest = {"e:90000000000000000", "e:2000000000000000",
                                             "e:230000000000000", "e:3720368547758", "e:0.07"};
// The last step is 0.08 and not 0.07 because the negative range reaches one count further: the
// whole parts sum to -92233720368547758, and 8 more hundredths give -9223372036854775808.
const std::vector<std::string> kToSmallest = {"e:-90000000000000000", "e:-2000000000000000",
                                              "e:-230000000000000", "e:-3720368547758", "e:-0.08"};

// Takes the list by value, so the shared step lists stay as they are.
std::vector<std::string> with(std::vector<std::string> steps, const std::string& more) {
  steps.push_back(more);
  return steps;
}

TEST(CalcEngine, RulesAndEdgeCases) {
  // "-5 then - adds 5" computes 0 - (-5). A divisor applied by Enter is rounded first: 10 / 0.333
  // becomes 10 / 0.33 = 30.30, whereas the immediate 10 / 0.004 gives the full 2500.00. The blank
  // in " -8^0.5" keeps the minus from being the first character, so -8 is the base. Adding 0.005
  // to the largest count, which is odd, would round up to the even count above it; that does not
  // fit, so the total stays.
  const std::vector<EngineCase> cases = {
      // The immediate rule: an entry ending in an operator acts at once.
      {"keys 1 2 + add 12", {"k:12+"}, 1200},
      {"5 then - subtracts 5", {"k:5-"}, -500},
      {"-5 then - adds 5", {"k:-5-"}, 500},
      {"lone operator waits", {"k:+"}, 0, "+"},
      {"digits wait for an operator", {"k:12"}, 0, "12"},
      {"x multiplies at once", {"e:4", "k:3x"}, 1200},
      {"X multiplies at once", {"e:4", "k:3X"}, 1200},
      {"* multiplies at once", {"e:4", "k:3*"}, 1200},
      {"immediate divide by zero keeps the total", {"e:7", "k:0/"}, 700},
      {"immediate divisor is not rounded", {"e:10", "k:0.004/"}, 250000},
      {"text that is no number counts as 0", {"e:10", "k:abc+"}, 1000},
      // The Enter rule by first character.
      {"Enter adds, subtracts, multiplies, divides", {"e:12", "e:-2", "e:x3", "e:/4"}, 750},
      {"+ entry adds", {"e:+7"}, 700},
      {"* entry multiplies", {"e:5", "e:*2"}, 1000},
      {"X entry multiplies", {"e:5", "e:X2"}, 1000},
      {"x alone multiplies by 0", {"e:12", "e:x"}, 0},
      {"/ alone keeps the total", {"e:12", "e:/"}, 1200},
      {"Enter divisor rounded to hundredths", {"e:10", "e:/0.333"}, 3030},
      {"Enter divisor rounding to 0 does nothing", {"e:10", "e:/0.004"}, 1000},
      {"Enter divisor half-way rounds to even 0", {"e:10", "e:/0.005"}, 1000},
      {"negative Enter divisor", {"e:10", "e:/-4"}, -250},
      {"empty entry leaves the total", {"e:12", "e:"}, 1200},
      {"leading blank entry adds", {"e: 5"}, 500},
      {"reading stops at the comma", {"e:1,234"}, 100},
      {"power", {"e:2^10"}, 102400},
      {"power with nothing before", {"e:^3"}, 0},
      {"trailing caret is no power", {"e:2^"}, 200},
      {"first caret counts", {"e:2^3^2"}, 800},
      {"fractional power", {"e:9^0.5"}, 300},
      {"negative power", {"e:2^-2"}, 25},
      {"power adds to the total", {"e:1", "e:3^2"}, 1000},
      {"negative amount", {"e:-0.5"}, -50},
      {"clear empties total and entry", {"e:12", "k:3", "C"}, 0},
      // Results that are no number or do not fit keep the total.
      {"0 to a negative power", {"e:5", "e:0^-1"}, 500},
      {"negative base, fractional power", {"e:5", "e: -8^0.5"}, 500},
      {"amount beyond the count", {"e:5", "e:1E300"}, 500},
      {"unreadable amount", {"e:5", "e:1E999"}, 500},
      {"unreadable amount at once", {"e:5", "k:1E999+"}, 500},
      {"unreadable factor at once", {"e:5", "k:1E999x"}, 500},
      {"unreadable factor", {"e:5", "e:x1E999"}, 500},
      {"unreadable divisor", {"e:5", "e:/1E999"}, 500},
      {"huge power", {"e:5", "e:10^400"}, 500},
      {"product beyond the count", {"e:90000000000000000", "e:x2"}, 9000000000000000000},
      {"quotient beyond the count", {"e:90000000000000000", "e:/0.5"}, 9000000000000000000},
      {"sum beyond the count",
       {"e:90000000000000000", "e:2000000000000000", "e:1000000000000000"},
       9200000000000000000},
      {"difference beyond the count",
       {"e:-90000000000000000", "e:-2000000000000000", "k:1000000000000000-"},
       -9200000000000000000},
      {"sum keeps every digit of a large total",
       {"e:90000000000000000", "e:0.01"},
       9000000000000000001},
      {"largest count reached exactly", kToLargest, kMax},
      {"one more than the largest count", with(kToLargest, "e:0.01"), kMax},
      {"half-way step beyond the largest count", with(kToLargest, "e:0.005"), kMax},
      {"smallest count reached exactly", kToSmallest, INT64_MIN},
      {"one less than the smallest count", with(kToSmallest, "e:-0.01"), INT64_MIN},
  };
  for (const auto& c : cases) {
    // A new engine for each case keeps a total or a waiting entry from reaching the next one.
    CalcEngine engine;
    for (const auto& step : c.steps) run_step(engine, step);
    EXPECT_EQ(engine.total(), c.total) << c.name;
    EXPECT_EQ(engine.entry(), c.entry) << c.name;
  }
}

void expect_totals(const std::vector<EngineCase>& cases) {
  for (const auto& c : cases) {
    CalcEngine engine;
    for (const auto& step : c.steps) run_step(engine, step);
    EXPECT_EQ(engine.total(), c.total) << c.name;
  }
}

// Every result is rounded to the nearest hundredth before the next operation
// sees it; a half-way result goes to the even neighbour.
TEST(CalcEngine, RoundingSequences) {
  const std::vector<EngineCase> cases = {
      {"10 / 3 then x 3", {"e:10", "k:3/", "e:x3"}, 999},
      {"0.005 goes to the even 0.00", {"e:0.005"}, 0},
      {"0.015 goes to the even 0.02", {"e:0.015"}, 2},
      {"0.025 goes to the even 0.02", {"e:0.025"}, 2},
      {"1.015 is half-way as keyed", {"e:1.015"}, 102},
      {"2.675 is half-way as keyed", {"e:2.675"}, 268},
      {"1.005 is half-way as keyed", {"e:1.005"}, 100},
      {"keyed half-way product", {"e:1.01", "e:x1.5"}, 152},
      {"half-way parity is the sum's", {"e:0.01", "e:0.005"}, 2},
      {"half-way parity on an even sum", {"e:0.02", "e:0.005"}, 2},
      {"negative half-way", {"e:-0.01", "e:-0.005"}, -2},
      {"halving a cent", {"e:0.01", "e:/2"}, 0},
      {"halving three cents", {"e:0.03", "e:/2"}, 2},
      {"halving five cents", {"e:0.05", "e:x0.5"}, 2},
      {"thirds added up", {"e:1", "k:3/", "k:3*", "e:0.01"}, 100},
      {"a quarter of 6 cents is kept as 2", {"e:0.06", "e:/4", "e:x4"}, 8},
  };
  expect_totals(cases);
}

// Only an exact half goes to the even neighbour: a fraction of a cent just either
// side of a half, or anywhere between a quarter and three quarters, goes to the
// nearest cent, whichever way the amount is added and whatever the total held.
TEST(CalcEngine, NearHalfAdditions) {
  const std::vector<EngineCase> cases = {
      {"0.013 to 0.01", {"e:0.013"}, 1},
      {"12.3456 to 12.35", {"e:12.3456"}, 1235},
      {"just below a half", {"e:0.0049"}, 0},
      {"just above a half", {"e:0.0051"}, 1},
      {"a quarter past a cent", {"e:0.0125"}, 1},
      {"three quarters past a cent", {"e:0.0175"}, 2},
      {"just below one and a half", {"e:0.0149"}, 1},
      {"just above one and a half", {"e:0.0151"}, 2},
      {"furthest digit below a half", {"e:0.00499999"}, 0},
      {"furthest digit above a half", {"e:0.00500001"}, 1},
      {"negative just below a half", {"e:-0.0049"}, 0},
      {"negative just above a half", {"e:-0.0051"}, -1},
      {"negative 0.013", {"e:-0.013"}, -1},
      {"on an odd total, below a half", {"e:0.01", "e:0.0049"}, 1},
      {"on an odd total, above a half", {"e:0.01", "e:0.0051"}, 2},
      {"on an odd total, a quarter", {"e:0.01", "e:0.0025"}, 1},
      {"on an odd total, three quarters", {"e:0.01", "e:0.0075"}, 2},
      {"+ entry", {"e:+0.013"}, 1},
      {"- entry", {"e:-12.3456"}, -1235},
      {"typed +", {"k:0.013+"}, 1},
      {"typed -", {"e:1", "k:0.013-"}, 99},
      {"power 1.23^2 is 1.5129", {"e:1.23^2"}, 151},
      {"power 0.5^3 is half-way", {"e:0.5^3"}, 12},
      {"power 1.5^3 is half-way", {"e:1.5^3"}, 338},
  };
  expect_totals(cases);
}

// Random additions and subtractions, each in one of the ways the operator can key
// it, against the same sums worked out exactly in integers.
TEST(CalcEngine, AdditionsMatchExactDecimalSums) {
  std::mt19937_64 rng(20261222);
  constexpr std::int64_t kScale = 10000;  // amounts carry up to four decimals
  CalcEngine engine;
  std::int64_t expected = 0;  // hundredths
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t units = static_cast<std::int64_t>(rng() % 100'000'000'000);
    const int decimals = static_cast<int>(rng() % 5);
    std::int64_t unkeyed = 1;  // the places beyond the keyed decimals
    for (int d = decimals; d < 4; ++d) unkeyed *= 10;
    const std::int64_t scaled = units / unkeyed * unkeyed;  // in 1/kScale
    std::string text = fmt::format("{}", scaled / kScale);
    if (decimals > 0)
      text +=
          fmt::format(".{:04}", scaled % kScale).substr(0, static_cast<std::size_t>(decimals) + 1);
    const bool negative = rng() % 2 == 0;
    std::string step;
    switch (rng() % 4) {
      case 0:
        step = fmt::format("e:{}{}", negative ? "-" : "", text);
        break;
      case 1:
        step = fmt::format("e:{}{}", negative ? "-" : "+", text);
        break;
      default:
        step = fmt::format("k:{}{}", text, negative ? "-" : "+");
        break;
    }
    // total + amount, in 1/kScale, rounded to hundredths with an exact half to even.
    const std::int64_t sum = expected * 100 + (negative ? -scaled : scaled);
    std::int64_t quotient = sum / 100;
    std::int64_t remainder = sum % 100;
    if (remainder < 0) {
      remainder += 100;
      --quotient;
    }
    if (remainder > 50 || (remainder == 50 && quotient % 2 != 0)) ++quotient;
    expected = quotient;

    run_step(engine, step);
    ASSERT_EQ(engine.total(), expected) << "step " << i << ": " << step;
  }
}

TEST(CalcEngine, TotalShownWithTheMask) {
  // The field is fourteen characters wide. 999,999,999.99 fills it exactly; one digit more does
  // not fit, so the number is shown in full after a percent sign.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"e:1234.5", "      1,234.50"},       {"e:", "          0.00"},
      {"e:-5", "         -5.00"},           {"e:-0.5", "         -0.50"},
      {"e:999999999.99", "999,999,999.99"}, {"e:1234567890.12", "%1,234,567,890.12"},
  };
  for (const auto& [step, shown] : cases) {
    CalcEngine engine;
    run_step(engine, step);
    EXPECT_EQ(engine.total_text(), shown) << step;
  }
}

TEST(CalcEngine, ResultText) {
  // The count of hundredths is written as it stands, without a decimal point. Fifteen digits are
  // written out; a sixteenth switches to an exponent with at most fifteen significant digits, so
  // 1234567890123456 ends in ...346E+15. Trailing zeros are dropped, as in -1E+15.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {1234, " 1234"},
      {-500, "-500"},
      {0, " 0"},
      {-50, "-50"},
      {123456789012345, " 123456789012345"},
      {1234567890123456, " 1.23456789012346E+15"},
      {-1000000000000000, "-1E+15"},
  };
  for (const auto& [total, text] : cases) EXPECT_EQ(calc_result_text(total), text) << total;
}

}  // namespace
}  // namespace tq
