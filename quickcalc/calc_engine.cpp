#include "quickcalc/calc_engine.h"

#include <cmath>
#include <string_view>

#include <fmt/format.h>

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

}  // namespace

void CalcEngine::append(char key) {
  entry_ += key;
}

bool CalcEngine::entry_changed(const std::string& text) {
  entry_ = text;
  if (entry_.size() < 2 || !is_operator(entry_.back())) return false;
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
  entry_.clear();
  return true;
}

void CalcEngine::confirm() {
  const std::string_view entry = entry_;
  const char first = entry.empty() ? '\0' : entry.front();
  if (first == '+' || first == '-') {
    add(numeric_value(entry));
  } else if (first == '*' || first == 'x' || first == 'X') {
    multiply(numeric_value(entry.substr(1)));
  } else if (first == '/') {
    // This divisor is rounded to hundredths first: "/0.004" divides by nothing.
    const double divisor = round_half_even(numeric_value(entry.substr(1)) * 100.0);
    if (divisor != 0 && std::isfinite(divisor))
      store(static_cast<double>(total_) * 100.0 / divisor);
  } else {
    apply_plain(entry_);
  }
  entry_.clear();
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
  // Added in whole hundredths plus a fraction, so that a large total keeps every
  // digit and a half-way sum goes to the even neighbour of the sum itself.
  const double delta = amount * 100.0;
  if (!std::isfinite(delta)) return;
  const double whole = std::trunc(delta);
  const double fraction = delta - whole;  // exact, in (-1, 1)
  if (!fits_count(whole)) return;
  std::int64_t sum = 0;
  if (__builtin_add_overflow(total_, static_cast<std::int64_t>(whole), &sum)) return;
  const bool odd = (sum & 1) != 0;
  std::int64_t step = 0;
  if (fraction > 0.5 || (fraction == 0.5 && odd)) step = 1;
  if (fraction < -0.5 || (fraction == -0.5 && odd)) step = -1;
  if (__builtin_add_overflow(sum, step, &sum)) return;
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
  const double whole = round_half_even(hundredths);
  if (fits_count(whole)) total_ = static_cast<std::int64_t>(whole);
}

std::string calc_result_text(std::int64_t total) {
  const std::string number = fmt::format("{:.15G}", static_cast<double>(total));
  return total < 0 ? number : " " + number;
}

}  // namespace tq
