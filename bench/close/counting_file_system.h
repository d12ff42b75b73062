#pragma once
// A FileSystem that forwards every call and counts the bytes the close moves:
// reads and writes of open files, and copies (their source size, read and written);
// and the calls that reach the files: reads, writes, opens, copies, and syncs (of
// open files and of paths, files or folders).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace tq::bench {

struct FileTraffic {
  std::uint64_t bytes_read = 0, bytes_written = 0;
  std::uint64_t reads = 0, writes = 0, opens = 0, copies = 0, syncs = 0;
};

class CountingFileSystem : public ForwardingFileSystem {
 public:
  explicit CountingFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  const FileTraffic& traffic() const { return traffic_; }
  void reset() { traffic_ = {}; }

  std::unique_ptr<File> open(const std::string& path, Access access, Share share,
                             Creation creation) override;
  void copy(const std::string& source, const std::string& target) override;
  void sync_path(const std::string& path) override;

 private:
  FileTraffic traffic_;
};

}  // namespace tq::bench
