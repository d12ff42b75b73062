#pragma once
// A file opened with no other opener can change only through its own handle, so
// what has been read of it once can be served from memory. HeldFileCache wraps
// such a file: reads load the 64 KiB blocks they touch once and copy from memory;
// writes go to the file at once, in the order they are made, and then into the
// blocks held, so a failure leaves the file exactly as it would without the cache
// (a write that fails forgets everything held, since part of it may have reached
// the file).
//
// Both file layers wrap every exclusive open that may read; shared and
// append-mode opens go to the system for every call.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/file_system.h"

namespace tq {

class HeldFileCache : public File {
 public:
  static constexpr std::size_t kBlock = std::size_t{64} * 1024;
  static constexpr std::size_t kFirstLook = 4096;  // a file shorter than this is read whole

  explicit HeldFileCache(std::unique_ptr<File> file) : file_(std::move(file)) {}

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override;
  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override;
  std::uint64_t size() override;
  void truncate(std::uint64_t length) override;
  void sync() override { file_->sync(); }

 private:
  void load(std::size_t first_block, std::size_t end_block);
  void forget();

  std::unique_ptr<File> file_;
  std::optional<std::uint64_t> size_;
  std::vector<std::uint8_t> bytes_;  // from the start of the file; only held blocks count
  std::vector<bool> loaded_;         // per block
};

// The file as the layers hand it out: cached when held exclusively and readable,
// as it is otherwise.
std::unique_ptr<File> cached_when_held(std::unique_ptr<File> file, Access access, Share share,
                                       Creation creation);

}  // namespace tq
