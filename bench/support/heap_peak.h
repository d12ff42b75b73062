#pragma once
// The high-water mark of the heap while a measured stretch runs. Linking
// heap_peak.cpp into a benchmark replaces the global operator new and delete with
// counting ones; nothing else changes.

#include <cstddef>

namespace tq::bench {

// Starts a stretch: the mark is set to the bytes in use now.
void reset_heap_peak();
// The most bytes in use at any time since the last reset, less those in use at it.
std::size_t heap_peak_since_reset();

}  // namespace tq::bench
