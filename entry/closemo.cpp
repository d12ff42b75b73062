#include <stdexcept>

#include "entry/entries.h"

namespace tq {

void closemo(Platform&, const std::string&) {
  throw std::logic_error("CLOSEMO is not available in this build");
}

}  // namespace tq
