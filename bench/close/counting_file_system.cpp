/*
 * Wraps each opened file so that its reads, writes and syncs add to one set of totals, shared with
 * the file system's own opens, copies and path syncs, each counted only after the forwarded call
 * returns, so that a call that throws adds nothing.
 */
#include "bench/close/counting_file_system.h"

#include <span>

namespace tq::bench {

namespace {

class CountingFile : public File {
 public:
  CountingFile(std::unique_ptr<File> inner, FileTraffic& traffic)
      : inner_(std::move(inner)), traffic_(traffic) {}

  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    const std::size_t n = inner_->read(offset, out);
    traffic_.bytes_read += n;
    ++traffic_.reads;
    return n;
  }
  void write(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    inner_->write(offset, data);
    traffic_.bytes_written += data.size();
    ++traffic_.writes;
  }
  std::uint64_t size() override { return inner_->size(); }
  void truncate(std::uint64_t length) override { inner_->truncate(length); }
  void sync() override {
    inner_->sync();
    ++traffic_.syncs;
  }

 private:
  std::unique_ptr<File> inner_;
  // Refers to the totals inside the CountingFileSystem, which must outlive the files it opened.
  FileTraffic& traffic_;
};

}  // namespace

std::unique_ptr<File> CountingFileSystem::open(const std::string& path, Access access, Share share,
                                               Creation creation) {
  auto file = inner().open(path, access, share, creation);
  ++traffic_.opens;
  return std::make_unique<CountingFile>(std::move(file), traffic_);
}

void CountingFileSystem::copy(const std::string& source, const std::string& target) {
  inner().copy(source, target);
  // The size is taken from the target once copied: 300 bytes add 300 to both byte totals, and
  // missing attributes add 0.
  const auto copied = inner().attributes(target);
  const std::uint64_t size = copied ? copied->size : 0;
  traffic_.bytes_read += size;
  traffic_.bytes_written += size;
  ++traffic_.copies;
}

void CountingFileSystem::sync_path(const std::string& path) {
  inner().sync_path(path);
  ++traffic_.syncs;
}

}  // namespace tq::bench
