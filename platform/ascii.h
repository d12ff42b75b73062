#pragma once
// Letter case of the library's texts: only the letters a to z have another case;
// every other byte, those above 127 included, stays as it is. Names, codes and
// script words are all compared this way, whatever the system's locale.

#include <algorithm>
#include <string>
#include <string_view>

namespace tq {

constexpr char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string ascii_upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ascii_upper(c);
  return result;
}

constexpr bool same_ignoring_case(char a, char b) {
  return ascii_upper(a) == ascii_upper(b);
}

constexpr bool same_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return same_ignoring_case(x, y); });
}

}  // namespace tq
