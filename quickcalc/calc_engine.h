#pragma once
// The Quick-Calc engine: a running total kept as a count of hundredths and the
// entry the operator is keying, with the rules that turn an entry into an
// operation on the total. No user interface: the dialog forwards to it.

#include <cstdint>
#include <string>

namespace tq {

class CalcEngine {
 public:
  std::int64_t total() const { return total_; }
  const std::string& entry() const { return entry_; }

  // A key of the pad: the character is added to the end of the entry.
  void append(char key);
  // The entry box reports its text: it becomes the entry, then an entry ending in
  // an operator is applied at once. True when it was applied and the entry emptied.
  bool entry_changed(const std::string& text);
  // Enter: the entry is applied by its first character and emptied.
  void confirm();
  // Total 0, entry empty.
  void clear();

  // The total as the dialog shows it, mask "###,###,###.##" (14 characters; a wider
  // total is shown in full with "%" in front).
  std::string total_text() const;

 private:
  // Each operation leaves the total unchanged when its result is not a number or
  // does not fit the count of hundredths.
  void add(double amount);
  void multiply(double factor);
  void divide(double divisor);
  void store(double hundredths);
  void apply_immediate();
  void apply_enter();
  void apply_plain(const std::string& text);
  template <typename Operation>
  void passing_failures_over(Operation operation);

  std::int64_t total_ = 0;
  std::string entry_;
};

// What CALCIT returns for a total: the count of hundredths as a number turned into
// text with up to 15 significant digits, a leading blank unless negative.
std::string calc_result_text(std::int64_t total);

}  // namespace tq
