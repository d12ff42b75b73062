// The numeric value of any text: never a crash, never a value that is no number,
// and the same number whatever blanks stand before it.

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/failure.h"
#include "records/numbers.h"

namespace {

bool value_of(const std::string& text, double& value) {
  try {
    value = tq::numeric_value(text);
    return true;
  } catch (const tq::Failure& failure) {
    FUZZ_CHECK(failure.code() == tq::code::kOverflow);
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double value = 0;
  const bool read = value_of(text, value);
  if (read) {
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(!std::signbit(value) || value < 0);  // no negative zero
  }
  double padded = 0;
  FUZZ_CHECK(value_of(" \t\n" + text, padded) == read);
  if (read) FUZZ_CHECK(padded == value);
  return 0;
}
