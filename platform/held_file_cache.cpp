#include "platform/held_file_cache.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tq {

// A small file is read whole by the first look: a short first read gives its size,
// and what it read is held, without asking the system for the size.
std::uint64_t HeldFileCache::size() {
  if (size_) return *size_;
  if (loaded_.empty()) {
    std::array<std::uint8_t, kFirstLook> first;
    const std::size_t got = file_->read(0, first);
    if (got < first.size()) {
      bytes_.assign(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(got));
      loaded_.assign(1, true);
      size_ = got;
      return got;
    }
  }
  size_ = file_->size();
  return *size_;
}

// Loads the blocks [first_block, end_block) that are not held yet, each run of
// them with one read. Memory is kept only up to the end of the file: what a held
// block lacks past it is zero in the file too, since every write to a held block
// is copied in.
void HeldFileCache::load(std::size_t first_block, std::size_t end_block) {
  if (loaded_.size() < end_block) loaded_.resize(end_block, false);
  const auto covered =
      static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{end_block} * kBlock, size()));
  // Room for the whole file at the first load, so that the memory held grows
  // without moving as the blocks come in.
  if (bytes_.capacity() < size()) bytes_.reserve(static_cast<std::size_t>(size()));
  if (bytes_.size() < covered) bytes_.resize(covered, 0);
  std::size_t block = first_block;
  while (block < end_block) {
    if (loaded_[block]) {
      ++block;
      continue;
    }
    std::size_t run_end = block;
    while (run_end < end_block && !loaded_[run_end]) ++run_end;
    const std::size_t from = block * kBlock;
    const std::size_t to = std::min(run_end * kBlock, covered);
    file_->read(from, std::span<std::uint8_t>(bytes_.data() + from, to - from));
    std::fill(loaded_.begin() + static_cast<std::ptrdiff_t>(block),
              loaded_.begin() + static_cast<std::ptrdiff_t>(run_end), true);
    block = run_end;
  }
}

std::size_t HeldFileCache::read(std::uint64_t offset, std::span<std::uint8_t> out) {
  const std::uint64_t length = size();
  if (offset >= length || out.empty()) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    return 0;
  }
  const auto available =
      static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), length - offset));
  const auto first = static_cast<std::size_t>(offset / kBlock);
  const auto end = static_cast<std::size_t>((offset + available - 1) / kBlock + 1);
  // A record lies in one block or two: held already, most of the time.
  const bool held = end - first <= 2 && end <= loaded_.size() && loaded_[first] &&
                    loaded_[end - 1] && offset + available <= bytes_.size();
  if (!held) load(first, end);
  std::memcpy(out.data(), bytes_.data() + offset, available);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(available), out.end(), std::uint8_t{0});
  return available;
}

void HeldFileCache::write(std::uint64_t offset, std::span<const std::uint8_t> data) {
  try {
    file_->write(offset, data);
  } catch (...) {
    forget();
    throw;
  }
  if (data.empty()) return;
  if (size_) size_ = std::max<std::uint64_t>(*size_, offset + data.size());
  // Blocks held take the new bytes; blocks not held will read them from the file.
  const std::uint64_t end = offset + data.size();
  for (auto block = static_cast<std::size_t>(offset / kBlock);
       block < loaded_.size() && static_cast<std::uint64_t>(block) * kBlock < end; ++block) {
    if (!loaded_[block]) continue;
    const std::uint64_t from = std::max<std::uint64_t>(offset, std::uint64_t{block} * kBlock);
    const std::uint64_t to = std::min<std::uint64_t>(end, std::uint64_t{block + 1} * kBlock);
    if (bytes_.size() < to) bytes_.resize(static_cast<std::size_t>(to), 0);
    std::memcpy(bytes_.data() + from, data.data() + (from - offset),
                static_cast<std::size_t>(to - from));
  }
}

void HeldFileCache::truncate(std::uint64_t length) {
  forget();
  file_->truncate(length);
}

void HeldFileCache::forget() {
  size_.reset();
  bytes_.clear();
  loaded_.clear();
}

std::unique_ptr<File> cached_when_held(std::unique_ptr<File> file, Access access, Share share,
                                       Creation creation) {
  if (share != Share::kExclusive || access == Access::kWrite || creation == Creation::kAppend) {
    return file;
  }
  return std::make_unique<HeldFileCache>(std::move(file));
}

}  // namespace tq
