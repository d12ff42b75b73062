/*
 * Cuts client codes out of list lines and compares them without regard to ASCII case. The
 * functions keep no state.
 */
#include "clients/client_codes.h"

#include <algorithm>

#include "platform/ascii.h"
#include "records/fields.h"

namespace tq {

namespace {

// Bytes above 127 order after every ASCII character.
unsigned char folded(char c) {
  // Where char is signed, byte 0xE9 would otherwise be negative and sort before "A".
  return static_cast<unsigned char>(ascii_upper(c));
}

}  // namespace

std::string_view text_before_asterisk(std::string_view text) {
  // With no asterisk, find returns npos and substr takes everything. The result points into the
  // caller's text.
  return text.substr(0, text.find('*'));
}

std::string code_from_text(std::string_view text) {
  if (text.find('*') == std::string_view::npos) return std::string(text);
  return trim_right(text_before_asterisk(text));
}

bool code_less(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return folded(x) < folded(y); });
}

bool codes_equal(std::string_view a, std::string_view b) {
  return same_ignoring_case(a, b);
}

bool code_contains(std::string_view haystack, std::string_view needle) {
  // std::search would report an empty needle as found in any non-empty haystack.
  if (needle.empty()) return false;
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [](char x, char y) { return same_ignoring_case(x, y); }) != haystack.end();
}

}  // namespace tq
