// What the check of an office sees through its snapshot is what the files
// themselves say: every look asked of both gives the same answer, however the name
// is spelled and whatever is there (a link, a link to nothing, two spellings).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"
#include "tqdata/office_snapshot.h"

namespace fs = std::filesystem;

namespace tq::data {
namespace {

class OfficeSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_text("DEFAULT.I1", "MAPLE");
    dir.write_text("MAPLE/CLIENT", "Maple Street Bakery");
    dir.write_text("MAPLE/GLCOA", "12345");
    dir.write_text("MAPLE/.CLOSING", "STAGED");
    dir.write_text("MAPLE/gltran", "small");
    dir.write_text("MAPLE/GLTRAN", "capitals");  // two spellings: the resolution picks
    dir.mkdir("MAPLE/OLD");
    dir.mkdir("ELSEWHERE");
    fs::create_symlink(dir.at("ELSEWHERE"), dir.at("MAPLE/prior"));
    fs::create_symlink(dir.at("gone"), dir.at("MAPLE/COA.NDX"));
  }
  test::TempDir dir;
};

int failure_code(const std::function<void()>& call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

// What a look at a lock finds, or the failure's code.
std::string lock_look(FileSystem& files, const std::string& path) {
  try {
    return std::to_string(static_cast<int>(files.look_at_lock(path)));
  } catch (const Failure& failure) {
    return "failure " + std::to_string(failure.code());
  }
}

TEST_F(OfficeSnapshotTest, LooksAnswerAsTheFilesDo) {
  LinuxFileSystem files(dir.path());
  OfficeSnapshot snapshot(dir.path());
  for (const char* path : {"DEFAULT.I1",
                           "default.i1.",
                           "MAPLE\\CLIENT",
                           "maple\\client.",
                           "MAPLE\\GLCOA",
                           "MAPLE\\glcoa",
                           "MAPLE\\.CLOSING",
                           "MAPLE\\GLTRAN",
                           "MAPLE\\gltran",
                           "MAPLE\\Gltran",
                           "MAPLE\\OLD",
                           "MAPLE\\prior",
                           "MAPLE\\PRIOR",
                           "MAPLE\\COA.NDX",
                           "MAPLE\\missing",
                           "MAPLE\\prior\\GLCOA",
                           "MAPLE\\OLD\\GLCOA",
                           "NOWHERE\\GLCOA",
                           "MAPLE\\..\\DEFAULT.I1",
                           "MAPLE",
                           "MAPLE\\",
                           ".CLOSEPROBE"}) {
    SCOPED_TRACE(path);
    for (int twice = 0; twice < 2; ++twice) {
      const auto expected = files.attributes(path);
      const auto seen = snapshot.attributes(path);
      ASSERT_EQ(seen.has_value(), expected.has_value());
      if (expected) {
        EXPECT_EQ(seen->directory, expected->directory);
        EXPECT_EQ(seen->hidden, expected->hidden);
        EXPECT_EQ(seen->link, expected->link);
        EXPECT_EQ(seen->size, expected->size);
      }
      EXPECT_EQ(snapshot.writable(path), files.writable(path));
      EXPECT_EQ(lock_look(snapshot, std::string(path) + "LOCK"),
                lock_look(files, std::string(path) + "LOCK"));
    }
  }
  for (const char* pattern : {"MAPLE\\*.*", "MAPLE\\GL*", "MAPLE\\gltran", "MAPLE\\COA.NDX",
                              "MAPLE\\prior\\*.*", "*", "MAPLE\\OLD\\*"}) {
    SCOPED_TRACE(pattern);
    const auto expected = files.list(pattern);
    const auto seen = snapshot.list(pattern);
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].name, expected[i].name);
      EXPECT_EQ(seen[i].directory, expected[i].directory);
      EXPECT_EQ(seen[i].size, expected[i].size);
    }
  }
}

// A file is read once; every later open is answered from what was read, as the
// files would answer it: the same bytes, the same failures, and the check's own
// opens of one file keeping each other out as they would on the file itself.
TEST_F(OfficeSnapshotTest, OpensAnswerAsTheFilesDo) {
  LinuxFileSystem files(dir.path());
  OfficeSnapshot snapshot(dir.path());
  const auto read_all = [](File& file) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()) + 3, 0xFF);
    EXPECT_EQ(file.read(0, bytes), file.size());
    EXPECT_EQ(bytes.back(), 0) << "past the end reads as zero";
    return bytes;
  };
  for (const char* path : {"MAPLE\\GLCOA", "maple\\gltran", "MAPLE\\Gltran", "default.i1"}) {
    SCOPED_TRACE(path);
    auto expected = files.open(path, Access::kRead, Share::kShared, Creation::kOpenExisting);
    const auto want = read_all(*expected);
    expected.reset();
    for (int twice = 0; twice < 2; ++twice) {
      auto seen = snapshot.open(path, Access::kRead, Share::kExclusive, Creation::kOpenExisting);
      EXPECT_EQ(read_all(*seen), want);
      EXPECT_EQ(failure_code([&] { seen->write(0, std::vector<std::uint8_t>{1}); }),
                code::kBadFileMode);
      EXPECT_EQ(failure_code([&] {
                  snapshot.open(path, Access::kRead, Share::kShared, Creation::kOpenExisting);
                }),
                code::kPermissionDenied);
    }
  }
  for (const char* path : {"MAPLE\\missing", "NOWHERE\\GLCOA", "MAPLE\\OLD", "MAPLE\\COA.NDX"}) {
    SCOPED_TRACE(path);
    const int expected = failure_code(
        [&] { files.open(path, Access::kRead, Share::kShared, Creation::kOpenExisting); });
    EXPECT_NE(expected, 0);
    EXPECT_EQ(failure_code([&] {
                snapshot.open(path, Access::kRead, Share::kShared, Creation::kOpenExisting);
              }),
              expected);
  }
  // Two readers together are let in, as two shared opens of the file are.
  auto first =
      snapshot.open("MAPLE\\CLIENT", Access::kRead, Share::kShared, Creation::kOpenExisting);
  auto second =
      snapshot.open("MAPLE\\CLIENT", Access::kRead, Share::kShared, Creation::kOpenExisting);
  EXPECT_EQ(second->size(), first->size());
}

// Held by another program as a reader holds it: the close's own open, which keeps
// everyone out, fails as held, and stays so however often it is tried; a reader's
// open goes.
TEST_F(OfficeSnapshotTest, AFileHeldElsewhereStaysHeld) {
  LinuxFileSystem files(dir.path());
  OfficeSnapshot snapshot(dir.path());
  auto reader = files.open("MAPLE\\GLCOA", Access::kRead, Share::kShared, Creation::kOpenExisting);
  for (int twice = 0; twice < 2; ++twice) {
    try {
      snapshot.open("MAPLE\\GLCOA", Access::kRead, Share::kExclusive, Creation::kOpenExisting);
      ADD_FAILURE() << "opened a held file";
    } catch (const Failure& failure) {
      EXPECT_TRUE(failure.held());
    }
  }
  EXPECT_EQ(
      snapshot.open("MAPLE\\GLCOA", Access::kRead, Share::kShared, Creation::kOpenExisting)->size(),
      5u);
  reader.reset();
  // What was seen is kept until the client is forgotten.
  EXPECT_THROW(
      snapshot.open("MAPLE\\GLCOA", Access::kRead, Share::kExclusive, Creation::kOpenExisting),
      Failure);
  snapshot.forget_clients();
  EXPECT_NO_THROW(
      snapshot.open("MAPLE\\GLCOA", Access::kRead, Share::kExclusive, Creation::kOpenExisting));
}

}  // namespace
}  // namespace tq::data
