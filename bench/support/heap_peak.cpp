/*
 * Counts the bytes requested through the global operator new and keeps their highest total. The
 * replaced operators all end in allocate or release, which update the shared counters that the two
 * reporting functions read.
 */
#include "bench/support/heap_peak.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace tq::bench {

namespace {

// The benchmarks run on one thread; plain counters are enough. Each block carries
// its size in front of it, so that a release knows what it gives back.
std::size_t in_use = 0;
std::size_t peak = 0;
std::size_t base = 0;
// A whole alignment unit, so that the address after the header stays as aligned as malloc's own.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Headers are not counted. Blocks of 100 and 50 bring the peak to 150; releasing the 100 and
// taking 30 leaves 80 in use and the peak at 150.
void* allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  in_use += size;
  if (in_use > peak) peak = in_use;
  return block + kHeader;
}

// p must come from allocate, because the size is read from just in front of it.
void release(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  in_use -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void reset_heap_peak() {
  base = in_use;
  peak = in_use;
}

std::size_t heap_peak_since_reset() {
  // Cannot wrap: peak starts at base and only rises, even if releases take in_use below base.
  return peak - base;
}

}  // namespace tq::bench

void* operator new(std::size_t size) {
  return tq::bench::allocate(size);
}
void* operator new[](std::size_t size) {
  return tq::bench::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return tq::bench::allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  tq::bench::release(p);
}
void operator delete[](void* p) noexcept {
  tq::bench::release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  tq::bench::release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  tq::bench::release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  tq::bench::release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  tq::bench::release(p);
}
