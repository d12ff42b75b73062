// Numeric masks over any value: the text fills the field exactly or starts with
// "%", reads back as the value rounded to the mask's decimals, and groups its
// digits by three where the mask asks for commas. Arbitrary masks must not crash.
//
// Input: byte 0 picks the mask, byte 1 how the value is made from the next bytes
// (raw IEEE bits, hundredths of a 32-bit integer, or the numeric value of text).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/failure.h"
#include "records/numbers.h"

namespace {

constexpr std::string_view kMasks[] = {"###,###.##",   "#,###,###.##", "###,###,###.##",
                                       "#########.##", "####",         "#.##"};

struct Shape {
  bool commas = false;
  int decimals = 0;
};

Shape shape_of(std::string_view mask) {
  Shape shape;
  const auto point = mask.find('.');
  shape.commas = mask.substr(0, point).find(',') != std::string_view::npos;
  if (point != std::string_view::npos) shape.decimals = static_cast<int>(mask.size() - point - 1);
  return shape;
}

// The digits left of the point stand in groups of three between commas, the
// first group holding one to three.
bool grouped_by_three(std::string_view integer) {
  std::size_t group = 0;
  bool first_group = true;
  for (char c : integer) {
    if (c == ',') {
      if (group == 0 || group > 3 || (!first_group && group != 3)) return false;
      first_group = false;
      group = 0;
    } else if (c >= '0' && c <= '9') {
      ++group;
    } else {
      return false;
    }
  }
  return group != 0 && (first_group ? group <= 3 : group == 3);
}

void check_known_mask(double value, std::string_view mask) {
  const std::string shown = tq::format_mask(value, mask);
  const bool overflow = !shown.empty() && shown[0] == '%';
  if (!std::isfinite(value)) {
    FUZZ_CHECK(overflow);
    return;
  }
  if (!overflow) FUZZ_CHECK(shown.size() == mask.size());

  std::string_view body(shown);
  if (overflow) body.remove_prefix(1);
  const auto first = body.find_first_not_of(' ');
  FUZZ_CHECK(first != std::string_view::npos);
  FUZZ_CHECK(!overflow || first == 0);
  std::string_view number = body.substr(first);
  const bool negative = number[0] == '-';
  if (negative) number.remove_prefix(1);

  const Shape shape = shape_of(mask);
  const auto point = number.find('.');
  FUZZ_CHECK((point != std::string_view::npos) == (shape.decimals > 0 || mask.back() == '.'));
  const std::string_view integer = number.substr(0, point);
  if (shape.commas) {
    FUZZ_CHECK(grouped_by_three(integer));
  } else {
    FUZZ_CHECK(integer.find_first_not_of("0123456789") == std::string_view::npos);
  }
  if (point != std::string_view::npos) {
    const auto fraction = number.substr(point + 1);
    FUZZ_CHECK(fraction.size() == static_cast<std::size_t>(shape.decimals));
    FUZZ_CHECK(fraction.find_first_not_of("0123456789") == std::string_view::npos);
  }

  std::string digits;
  for (char c : number) {
    if (c != ',') digits.push_back(c);
  }
  // Read back in long double: 15 digits of the largest doubles lie above DBL_MAX.
  const long double read_back = std::strtold(digits.c_str(), nullptr) * (negative ? -1 : 1);
  FUZZ_CHECK(!(negative && read_back == 0));  // no "-0.00"
  const long double unit = std::pow(10.0L, -shape.decimals);
  const long double slack =
      unit / 2 + std::fabs(static_cast<long double>(value)) * 1e-14L + 1e-300L;
  FUZZ_CHECK(std::fabs(read_back - value) <= slack);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t pick = data[0];
  const std::uint8_t how = data[1];
  data += 2;
  size -= 2;

  double value = 0;
  switch (how % 3) {
    case 0: {
      std::uint64_t bits = 0;
      std::memcpy(&bits, data, size < 8 ? size : 8);
      std::memcpy(&value, &bits, sizeof value);
      break;
    }
    case 1: {
      std::int32_t hundredths = 0;
      std::memcpy(&hundredths, data, size < 4 ? size : 4);
      value = hundredths / 100.0;
      break;
    }
    default:
      try {
        value = tq::numeric_value(std::string_view(reinterpret_cast<const char*>(data), size));
      } catch (const tq::Failure&) {
        return 0;
      }
      break;
  }

  constexpr std::size_t kKnown = sizeof kMasks / sizeof kMasks[0];
  if (pick < 200) {
    check_known_mask(value, kMasks[pick % kKnown]);
  } else {
    // Any bytes as the mask: only that nothing breaks.
    const std::string mask(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
    (void)tq::format_mask(value, mask);
  }
  return 0;
}
