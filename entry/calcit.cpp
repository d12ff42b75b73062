#include <stdexcept>

#include "entry/entries.h"

namespace tq {

std::string calcit(Platform&, std::int32_t) {
  throw std::logic_error("CALCIT is not available in this build");
}

}  // namespace tq
