/*
 * Cuts fixed-position pieces out of digit texts and turns them into numbers, so that a short text
 * gives empty or zero parts instead of an exception.
 */
#include "close/date_text.h"

#include <fmt/format.h>

#include "records/numbers.h"

namespace tq {

std::string text_part(std::string_view text, std::size_t pos, std::size_t length) {
  // substr throws when pos lies beyond the end; a length that runs over is simply clipped.
  if (pos >= text.size()) return {};
  return std::string(text.substr(pos, length));
}

int two_char_number(std::string_view text, std::size_t pos) {
  return static_cast<int>(numeric_value(text_part(text, pos, 2)));
}

std::string pad2(int value) {
  return fmt::format("{:02d}", value);
}

int month_length(int month, bool leap) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 2:
      return leap ? 29 : 28;
    default:
      return 30;
  }
}

}  // namespace tq
