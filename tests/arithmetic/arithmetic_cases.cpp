// The arithmetic of the library on generated cases, printed as text: masks,
// roundings, numeric values of texts, packed amounts, running sums as the
// roll-forward forms them, and Quick-Calc sequences. Built natively and for
// Windows; the two outputs must be equal byte for byte (tests/win32 compares them
// under Wine), which shows that the DLL computes as the native build does.
//
//   arithmetic_cases [CASES]    (default 20000 of each kind)

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/failure.h"
#include "quickcalc/calc_engine.h"
#include "records/numbers.h"
#include "records/packed_amount.h"

namespace {

using Random = std::mt19937_64;

std::string bits(double value) {
  return fmt::format("{:016x}", std::bit_cast<std::uint64_t>(value));
}

// Amounts as the books hold them: whole cents up to about ten million, now and
// then with a fraction of a cent or at a larger scale.
double amount(Random& rng) {
  const auto cents = static_cast<double>(rng() % 1'000'000'000) - 500'000'000;
  switch (rng() % 8) {
    case 0:
      return cents / 1000.0;
    case 1:
      return cents * 1000.0 / 100.0;
    case 2:
      return cents / 100.0 / 3.0;
    default:
      return cents / 100.0;
  }
}

// Any finite double, the odd ones included (subnormals, the far ends).
double any_double(Random& rng) {
  for (;;) {
    const double value = std::bit_cast<double>(rng());
    if (std::isfinite(value)) return value;
  }
}

void masks(Random& rng, int cases) {
  const char* masks[] = {"###,###.##", "#,###,###.##", "###,###,###.##", "#########.##", "####"};
  for (int i = 0; i < cases; ++i) {
    const double value = i % 10 == 9 ? any_double(rng) : amount(rng);
    std::string line = bits(value);
    for (const char* mask : masks)
      fmt::format_to(std::back_inserter(line), "|{}", tq::format_mask(value, mask));
    std::puts(line.c_str());
  }
}

void roundings(Random& rng, int cases) {
  for (int i = 0; i < cases; ++i) {
    const double value = i % 10 == 9 ? any_double(rng) : amount(rng);
    std::string line = bits(value);
    for (int decimals : {0, 1, 2, 3, -2})
      fmt::format_to(std::back_inserter(line), " {}", bits(tq::round_half_even(value, decimals)));
    line += tq::is_half_way(value * 100) ? " half" : " -";
    std::puts(line.c_str());
  }
}

std::string number_text(Random& rng) {
  static const char* signs[] = {"", "-", "+", " "};
  static const char* exponents[] = {"", "", "", "E2", "e-3", "D5", "E+12", "E-320"};
  std::string text = signs[rng() % 4];
  text += std::to_string(rng() % 100'000'000);
  if (rng() % 2 == 0) fmt::format_to(std::back_inserter(text), ".{}", rng() % 1'000'000);
  text += exponents[rng() % 8];
  return text;
}

void numeric_values(Random& rng, int cases) {
  for (int i = 0; i < cases; ++i) {
    const std::string text = number_text(rng);
    std::string value;
    try {
      value = bits(tq::numeric_value(text));
    } catch (const tq::Failure&) {
      value = "overflow";
    }
    const std::string line = fmt::format("{} {}", text, value);
    std::puts(line.c_str());
  }
}

void packed_amounts(Random& rng, int cases) {
  for (int i = 0; i < cases; ++i) {
    const double value = amount(rng);
    std::string line = bits(value);
    try {
      const auto packed = tq::encode_amount(value);
      for (std::uint8_t byte : packed) line += fmt::format(" {:02x}", byte);
      fmt::format_to(std::back_inserter(line), " {}", bits(tq::decode_amount(packed)));
    } catch (const tq::Failure&) {
      line += " overflow";
    }
    std::puts(line.c_str());
  }
}

// Period amounts added into balances and year-to-date figures, one account at a
// time, as the roll-forward and the capital pass do.
void running_sums(Random& rng, int cases) {
  double capital = 0;
  for (int i = 0; i < cases; ++i) {
    const double balance = amount(rng);
    const double debits = amount(rng);
    const double credits = -std::fabs(amount(rng));
    const double adjustments = i % 4 == 0 ? amount(rng) : 0.0;
    const double ending = balance + debits + credits + adjustments;
    capital += ending;
    std::puts(
        fmt::format("{} {} {}", bits(ending), bits(tq::round_half_even(ending, 2)), bits(capital))
            .c_str());
  }
}

// Random sequences of what the operator keys, the total after each step.
void quick_calc(Random& rng, int cases) {
  static const char* forms[] = {"{}",    "+{}", "-{}", "x{}", "/{}",
                                "{}^{}", "{}+", "{}-", "{}x", "{}/"};
  tq::CalcEngine engine;
  for (int i = 0; i < cases; ++i) {
    if (i % 50 == 0) engine.clear();
    const int form = static_cast<int>(rng() % 10);
    const std::string a = fmt::format("{}.{:03}", rng() % 2000, rng() % 1000);
    const std::string b = fmt::format("{}.{}", rng() % 4, rng() % 10);
    const std::string entry = fmt::format(fmt::runtime(forms[form]), a, b);
    if (form >= 6) {
      for (char key : entry) {
        engine.append(key);
        engine.entry_changed(engine.entry());
      }
    } else {
      engine.entry_changed(entry);
      engine.confirm();
    }
    std::puts(fmt::format("{} {} {}", entry, engine.total(), engine.total_text()).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int cases = argc > 1 ? std::atoi(argv[1]) : 20000;
    Random rng(20261222);
    masks(rng, cases);
    roundings(rng, cases);
    numeric_values(rng, cases);
    packed_amounts(rng, cases);
    running_sums(rng, cases);
    quick_calc(rng, cases);
    std::puts(fmt::format("{} cases of each kind", cases).c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "arithmetic_cases: %s\n", e.what());
    return 1;
  }
}
