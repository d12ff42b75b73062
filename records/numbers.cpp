#include "records/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "platform/failure.h"

namespace tq {

namespace {

// A double taken as the decimal it stands for: its first 15 significant digits,
// the precision a double holds for every value. Rounding works on these digits,
// so that 0.125 and 2.675 are half-way as written, and the noise of binary
// arithmetic (1.0049999999999999 for 1.005) does not move a rounding.
struct Decimal {
  bool negative = false;
  std::string digits;  // 15 digits, the first non-zero unless the value is zero
  int exponent = 0;    // value = d1.d2d3... x 10^exponent
  // Where the decimal point stands among the digits (may lie outside them).
  int point() const { return exponent + 1; }
};

constexpr int kSignificantDigits = 15;

Decimal decimal_of(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  const std::string text = fmt::format("{:.{}e}", std::fabs(value), kSignificantDigits - 1);
  const auto e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  d.exponent = std::atoi(text.c_str() + e + 1);
  return d;
}

enum class Ties { kToEven, kAwayFromZero };

// The digits of |value| rounded to `decimals` places: an integer count of units of
// 10^-decimals, as decimal text without leading zeros ("0" for zero).
std::string rounded_units(const Decimal& d, int decimals, Ties ties) {
  const int keep = d.point() + decimals;  // digits that stay
  const int size = static_cast<int>(d.digits.size());
  if (keep >= size) {
    std::string units = d.digits + std::string(static_cast<std::size_t>(keep - size), '0');
    const auto first = units.find_first_not_of('0');
    return first == std::string::npos ? "0" : units.substr(first);
  }
  std::string units = keep > 0 ? d.digits.substr(0, static_cast<std::size_t>(keep)) : "";
  bool up = false;
  if (keep >= 0) {
    const char cut = d.digits[static_cast<std::size_t>(keep)];
    const bool rest_zero =
        d.digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) == std::string::npos;
    if (cut > '5' || (cut == '5' && !rest_zero)) {
      up = true;
    } else if (cut == '5') {
      const bool last_odd = !units.empty() && (units.back() - '0') % 2 == 1;
      up = ties == Ties::kAwayFromZero || last_odd;
    }
  }
  if (up) {
    int i = static_cast<int>(units.size()) - 1;
    while (i >= 0 && units[static_cast<std::size_t>(i)] == '9')
      units[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      units.insert(units.begin(), '1');
    } else {
      ++units[static_cast<std::size_t>(i)];
    }
  }
  const auto first = units.find_first_not_of('0');
  return first == std::string::npos ? "0" : units.substr(first);
}

struct Mask {
  std::size_t width = 0;
  bool point = false;
  bool commas = false;
  int decimals = 0;
};

Mask parse_mask(std::string_view mask) {
  Mask m;
  m.width = mask.size();
  for (char c : mask) {
    if (c == '.') {
      m.point = true;
    } else if (c == '#' && m.point) {
      ++m.decimals;
    } else if (c == ',' && !m.point) {
      m.commas = true;
    }
  }
  return m;
}

std::string with_commas(const std::string& digits) {
  std::string grouped;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

bool is_digit_of(char c, int radix) {
  if (radix == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  return c >= '0' && c < static_cast<char>('0' + radix);
}

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

double finite_or_overflow(double value) {
  if (!std::isfinite(value)) throw Failure(code::kOverflow);
  return value == 0 ? 0.0 : value;  // never a negative zero
}

// "&H1F", "&O17", "&Q17", "&B101", "&17": the integer after the prefix.
double radix_value(std::string_view text) {
  int radix = 8;
  std::size_t i = 1;
  if (i < text.size()) {
    const char letter = static_cast<char>(text[i] | 0x20);
    if (letter == 'h') radix = 16;
    if (letter == 'b') radix = 2;
    if (letter == 'h' || letter == 'o' || letter == 'q' || letter == 'b') ++i;
  }
  double value = 0;
  for (; i < text.size() && is_digit_of(text[i], radix); ++i)
    value = value * radix + digit_value(text[i]);
  return finite_or_overflow(value);
}

constexpr long kFar = 1'000'000'000;  // an exponent beyond any double either way

// The value of "[sign]digits[.digits][e[sign]digits]", read without regard to the
// locale. Too large for a double is an overflow; too small is zero.
double decimal_text_value(const std::string& number) {
  const bool negative = number[0] == '-';
  const char* begin = number.data() + ((number[0] == '-' || number[0] == '+') ? 1 : 0);
  const char* end = number.data() + number.size();
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error == std::errc::result_out_of_range) {
    // Decimal magnitude of the first significant digit decides which way it fell.
    const std::string_view text(begin, static_cast<std::size_t>(end - begin));
    const auto e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const long exponent = e == std::string_view::npos
                              ? 0
                              : std::clamp(std::strtol(begin + e + 1, nullptr, 10), -kFar, kFar);
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto first = mantissa.find_first_of("123456789");
    const long position =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    if (position + exponent < 0) return 0.0;
    throw Failure(code::kOverflow);
  }
  (void)stop;
  return finite_or_overflow(negative ? -value : value);
}

// Whether the value's 15 digits could lie exactly half-way between two whole
// numbers. They lie within 5e-15 of the value (relatively), so a value whose
// fraction is further than that from a half is not half-way as written, and
// rounds to whole as the double itself does.
bool may_be_half_way(double value) {
  const double fraction = std::fabs(value - std::trunc(value));
  return std::fabs(fraction - 0.5) <= 1e-13 * std::fabs(value) + 1e-300;
}

}  // namespace

double round_half_even(double value, int decimals) {
  if (!std::isfinite(value) || value == 0) return value;
  // A whole number stays as it is at any number of places: its 15 digits (or the
  // double itself beyond them) are already whole.
  if (decimals >= 0 && value == std::trunc(value)) return value;
  if (decimals == 0 && !may_be_half_way(value)) {
    const double whole = std::round(value);
    return whole == 0 ? 0.0 : whole;
  }
  decimals = std::clamp(decimals, -400, 400);  // beyond, every double is 0 or unchanged
  const Decimal d = decimal_of(value);
  // Places beyond the digits a double holds leave the value as it is.
  if (d.point() + decimals >= kSignificantDigits) return value;
  const std::string units = rounded_units(d, decimals, Ties::kToEven);
  if (units == "0") return 0.0;
  const std::string text = fmt::format("{}{}e{}", d.negative ? "-" : "", units, -decimals);
  return std::strtod(text.c_str(), nullptr);
}

bool is_half_way(double value) {
  if (!std::isfinite(value) || value == 0) return false;
  if (!may_be_half_way(value)) return false;
  const Decimal d = decimal_of(value);
  const int point = d.point();  // the first digit after the point
  if (point < 0 || point >= static_cast<int>(d.digits.size())) return false;
  const auto at = static_cast<std::size_t>(point);
  return d.digits[at] == '5' && d.digits.find_first_not_of('0', at + 1) == std::string::npos;
}

std::string format_mask(double value, std::string_view mask) {
  const Mask m = parse_mask(mask);
  if (!std::isfinite(value)) return fmt::format("%{}", value);

  const Decimal d = decimal_of(value);
  std::string units = rounded_units(d, m.decimals, Ties::kAwayFromZero);
  const bool negative = d.negative && units != "0";  // no "-0.00"
  if (units.size() < static_cast<std::size_t>(m.decimals) + 1) {
    units.insert(0, static_cast<std::size_t>(m.decimals) + 1 - units.size(), '0');
  }
  const std::string integer = units.substr(0, units.size() - static_cast<std::size_t>(m.decimals));
  const std::string fraction = units.substr(integer.size());

  const std::string sign = negative ? "-" : "";
  const std::string tail = m.point ? "." + fraction : "";
  std::string text = sign + (m.commas ? with_commas(integer) : integer) + tail;
  // The "0" before the point of a value below 1 is shown only where there is room.
  if (text.size() > m.width && integer == "0" && m.point) text = sign + tail;
  if (text.size() > m.width)
    return fmt::format("%{}{}{}", sign, m.commas ? with_commas(integer) : integer, tail);
  return std::string(m.width - text.size(), ' ') + text;
}

double numeric_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  text.remove_prefix(i);
  if (!text.empty() && text[0] == '&') return radix_value(text);

  std::string number;
  std::size_t k = 0;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) number.push_back(text[k++]);
  bool digits = false;
  bool point = false;
  for (; k < text.size(); ++k) {
    const char c = text[k];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number.push_back(c);
  }
  if (!digits) return 0.0;
  // An exponent counts only when digits follow its letter (and sign).
  if (k < text.size() && ((text[k] | 0x20) == 'e' || (text[k] | 0x20) == 'd')) {
    std::size_t j = k + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) exponent.push_back(text[j]);
      number += exponent;
    }
  }
  return decimal_text_value(number);
}

}  // namespace tq
