#include "quickcalc/calc_engine.h"

#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "platform/failure.h"
#include "records/numbers.h"

namespace tq {
namespace {

constexpr std::string_view kTotalMask = "###,###,###.##";

bool is_operator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == 'x' || c == 'X';
}

// Whether a whole number held in a double converts to the count without overflow.
bool fits_count(double whole) {
  return whole >= -0x1p63 && whole < 0x1p63;
}

// The nearest whole number, half-way to even. Read as the decimal the value stands
// for (1.015 x 100 is half-way), except beyond the digits that reading holds, where
// the double is rounded as it is.
double nearest_whole(double value) {
  return std::nearbyint(round_half_even(value));
}

}  // namespace

void CalcEngine::append(char key) {
  entry_ += key;
}

bool CalcEngine::entry_changed(const std::string& text) {
  entry_ = text;
  if (entry_.size() < 2 || !is_operator(entry_.back())) return false;
  passing_failures_over([this] { apply_immediate(); });
  entry_.clear();
  return true;
}

void CalcEngine::confirm() {
  passing_failures_over([this] { apply_enter(); });
  entry_.clear();
}

template <typename Operation>
void CalcEngine::passing_failures_over(Operation operation) {
  // The calculator shows no messages: an amount too large to read leaves the
  // total as it was.
  try {
    operation();
  } catch (const Failure&) {
  }
}

void CalcEngine::apply_immediate() {
  const double value = numeric_value(std::string_view(entry_).substr(0, entry_.size() - 1));
  switch (entry_.back()) {
    case '+':
      add(value);
      break;
    case '-':
      add(-value);
      break;
    case '/':
      // The divisor as keyed; zero is skipped.
      if (value != 0) divide(value);
      break;
    default:
      multiply(value);
      break;
  }
}

void CalcEngine::apply_enter() {
  const std::string_view entry = entry_;
  const char first = entry.empty() ? '\0' : entry.front();
  if (first == '+' || first == '-') {
    add(numeric_value(entry));
  } else if (first == '*' || first == 'x' || first == 'X') {
    multiply(numeric_value(entry.substr(1)));
  } else if (first == '/') {
    // This divisor is rounded to hundredths first: "/0.004" divides by nothing.
    const double divisor = nearest_whole(numeric_value(entry.substr(1)) * 100.0);
    if (divisor != 0 && std::isfinite(divisor))
      store(static_cast<double>(total_) * 100.0 / divisor);
  } else {
    apply_plain(entry_);
  }
}

void CalcEngine::apply_plain(const std::string& text) {
  // A "^" before the last character makes a power: what precedes it raised to
  // what follows it.
  const auto caret = text.find('^');
  if (caret != std::string::npos && caret + 1 < text.size()) {
    const std::string_view view = text;
    add(std::pow(numeric_value(view.substr(0, caret)), numeric_value(view.substr(caret + 1))));
  } else {
    add(numeric_value(text));
  }
}

void CalcEngine::clear() {
  total_ = 0;
  entry_.clear();
}

std::string CalcEngine::total_text() const {
  return format_mask(static_cast<double>(total_) / 100.0, kTotalMask);
}

void CalcEngine::add(double amount) {
  const double delta = amount * 100.0;  // hundredths
  if (!std::isfinite(delta)) return;
  std::int64_t sum = 0;
  if (std::fabs(delta) >= 0x1p52) {
    // Whole already; added as an integer so that a large total keeps every digit.
    if (!fits_count(delta) ||
        __builtin_add_overflow(total_, static_cast<std::int64_t>(delta), &sum))
      return;
  } else {
    // The nearest whole number of hundredths; an amount lying exactly half-way
    // leaves the choice of neighbour to the sum, which must be even.
    const double nearest = nearest_whole(delta);
    auto step = static_cast<std::int64_t>(nearest);
    if ((total_ & 1) != 0 && is_half_way(delta)) step += nearest > delta ? -1 : 1;
    if (__builtin_add_overflow(total_, step, &sum)) return;
  }
  total_ = sum;
}

void CalcEngine::multiply(double factor) {
  if (std::isfinite(factor)) store(static_cast<double>(total_) * factor);
}

void CalcEngine::divide(double divisor) {
  if (std::isfinite(divisor)) store(static_cast<double>(total_) / divisor);
}

void CalcEngine::store(double hundredths) {
  if (!std::isfinite(hundredths)) return;
  const double whole = nearest_whole(hundredths);
  if (fits_count(whole)) total_ = static_cast<std::int64_t>(whole);
}

std::string calc_result_text(std::int64_t total) {
  const std::string number = fmt::format("{:.15G}", static_cast<double>(total));
  return total < 0 ? number : " " + number;
}

}  // namespace tq
