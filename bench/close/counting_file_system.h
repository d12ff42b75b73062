#pragma once
// A FileSystem that forwards every call and counts the bytes the close moves:
// reads and writes of open files, and copies (their source size, read and written).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tq::bench {

struct FileTraffic {
  std::uint64_t bytes_read = 0, bytes_written = 0;
  std::uint64_t reads = 0, writes = 0, opens = 0, copies = 0;
};

class CountingFileSystem : public FileSystem {
 public:
  explicit CountingFileSystem(FileSystem& inner) : inner_(inner) {}

  const FileTraffic& traffic() const { return traffic_; }
  void reset() { traffic_ = {}; }

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  void copy(const std::string& source, const std::string& target) override;
  void rename(const std::string& from, const std::string& to) override { inner_.rename(from, to); }
  void remove(const std::string& path) override { inner_.remove(path); }
  std::vector<DirEntry> list(const std::string& pattern) override { return inner_.list(pattern); }
  void make_directory(const std::string& path) override { inner_.make_directory(path); }
  std::optional<PathAttributes> attributes(const std::string& path) override {
    return inner_.attributes(path);
  }
  void pause_before_retry() override { inner_.pause_before_retry(); }

 private:
  FileSystem& inner_;
  FileTraffic traffic_;
};

}  // namespace tq::bench
