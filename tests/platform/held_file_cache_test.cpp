// The cache of files held with no other opener: whatever mix of reads, writes,
// size queries and truncations a file sees, the cached handle answers exactly as
// the file itself would, and a write that fails half-way leaves what the file
// really holds visible.
#include "platform/held_file_cache.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/failure.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/temp_dir.h"

namespace tq {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kBlock = HeldFileCache::kBlock;

std::unique_ptr<File> open_plain(FileSystem& fs, const std::string& name) {
  return fs.open(name, Access::kReadWrite, Share::kShared, Creation::kOpenOrCreate);
}

// Files shorter than the first look and longer than a block; records of odd
// lengths across block edges, writes past the end, reads past it.
class HeldFileCacheAgainstTheFile : public ::testing::TestWithParam<std::size_t> {};

TEST_P(HeldFileCacheAgainstTheFile, AnswersEveryCallAsTheFileItselfWould) {
  test::TempDir dir;
  LinuxFileSystem fs(dir.path());
  const Bytes start(GetParam(), 7);
  dir.write("CACHED", start);
  dir.write("PLAIN", start);
  HeldFileCache cached(open_plain(fs, "CACHED"));
  auto plain = open_plain(fs, "PLAIN");

  std::mt19937 rng(16);
  for (int step = 0; step < 3000; ++step) {
    const std::uint64_t offset = rng() % (4 * kBlock);
    const std::size_t length = 1 + rng() % 700;
    switch (rng() % 10) {
      case 0:
      case 1:
      case 2: {
        Bytes data(length);
        for (auto& b : data) b = static_cast<std::uint8_t>(rng());
        cached.write(offset, data);
        plain->write(offset, data);
        break;
      }
      case 3:
        ASSERT_EQ(cached.size(), plain->size()) << "step " << step;
        break;
      case 4:
        if (rng() % 20 == 0) {
          const std::uint64_t length_after = rng() % (3 * kBlock);
          cached.truncate(length_after);
          plain->truncate(length_after);
        }
        break;
      default: {
        Bytes from_cache(length, 0xEE), from_file(length, 0xEE);
        ASSERT_EQ(cached.read(offset, from_cache), plain->read(offset, from_file))
            << "step " << step;
        ASSERT_EQ(from_cache, from_file) << "step " << step << " offset " << offset;
      }
    }
  }
  EXPECT_EQ(dir.read("CACHED"), dir.read("PLAIN"));
}

INSTANTIATE_TEST_SUITE_P(Lengths, HeldFileCacheAgainstTheFile,
                         ::testing::Values(0, 302, 2 * kBlock + 100));

// A write far past the end of a small file held whole leaves a gap that reads as
// zero, also where the gap lies in the block already held.
TEST(HeldFileCache, TheGapBeforeAWritePastTheEndReadsAsZero) {
  test::TempDir dir;
  LinuxFileSystem fs(dir.path());
  dir.write("F", Bytes(302, 5));
  HeldFileCache cached(open_plain(fs, "F"));
  EXPECT_EQ(cached.size(), 302u);
  cached.write(kBlock + 10, Bytes(4, 9));
  Bytes gap(100, 0xEE);
  EXPECT_EQ(cached.read(400, gap), 100u);
  EXPECT_EQ(gap, Bytes(100, 0));
  Bytes across(8, 0xEE);
  cached.read(kBlock + 8, across);
  EXPECT_EQ(across, (Bytes{0, 0, 9, 9, 9, 9, 0, 0}));
}

TEST(HeldFileCache, AWriteThatFailsHalfWayLeavesWhatTheFileHoldsVisible) {
  test::TempDir dir;
  LinuxFileSystem real(dir.path());
  FaultFileSystem faults(real);
  dir.write("F", Bytes(1000, 1));
  HeldFileCache cached(open_plain(faults, "F"));
  Bytes first(10);
  cached.read(0, first);  // the block is held now

  faults.disk_full_after(4);
  EXPECT_THROW(cached.write(0, Bytes(10, 2)), Failure);
  Bytes after(10);
  cached.read(0, after);
  EXPECT_EQ(after, (Bytes{2, 2, 2, 2, 1, 1, 1, 1, 1, 1}));
}

// Only an exclusive, readable handle is cached: another handle of a shared file
// sees every write at once.
TEST(HeldFileCache, SharedOpensAreNotCached) {
  test::TempDir dir;
  LinuxFileSystem fs(dir.path());
  dir.write("S", Bytes(10, 1));
  auto reader = fs.open("S", Access::kRead, Share::kShared, Creation::kOpenExisting);
  auto writer = fs.open("S", Access::kReadWrite, Share::kShared, Creation::kOpenExisting);
  Bytes seen(10);
  reader->read(0, seen);
  writer->write(0, Bytes(10, 2));
  reader->read(0, seen);
  EXPECT_EQ(seen, Bytes(10, 2));
}

}  // namespace
}  // namespace tq
