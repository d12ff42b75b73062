#include <stdexcept>

#include "entry/entries.h"

namespace tq {

std::string getcli(Platform&) { throw std::logic_error("GETCLI is not available in this build"); }

}  // namespace tq
