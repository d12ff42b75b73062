/*
 * Checks a wrapper that forwards calls to a LinuxFileSystem over a temporary directory and makes
 * chosen ones throw Failure. A test arms a fault on the wrapper, makes the calls, turns a refusal
 * into a number with code_of, and often looks at the directory itself to see what reached the
 * disk.
 */
#include "tests/support/fault_file_system.h"

#include <gtest/gtest.h>

#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"

namespace tq {
namespace {

using Op = FaultFileSystem::Op;
using Bytes = std::vector<std::uint8_t>;

class FaultFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.mkdir("ABC"); }

  // Gives 0 when nothing is thrown, so one comparison covers success and refusal. An exception of
  // another type passes through and fails the test.
  int code_of(auto&& operation) {
    try {
      operation();
    } catch (const Failure& failure) {
      return failure.code();
    }
    return 0;
  }

  std::unique_ptr<File> open(const std::string& name) {
    return faults.open(name, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
  }

  // Built in this order because real needs dir's path and faults needs real; destruction runs the
  // other way.
  test::TempDir dir;
  LinuxFileSystem real{dir.path()};
  FaultFileSystem faults{real};
};

TEST_F(FaultFileSystemTest, TheNthMatchingCallFailsOnce) {
  // The pattern matches part of the path in any letter case. GLTRAN is passed over, so the third
  // open below is the second match and fails.
  faults.fail_nth(Op::kOpen, "glcoa", 2, code::kFileNotFound);
  EXPECT_EQ(code_of([&] { open("ABC\\GLTRAN."); }), 0);  // not matching: not counted
  EXPECT_EQ(code_of([&] { open("ABC\\GLCOA."); }), 0);
  EXPECT_EQ(code_of([&] { open("ABC\\GLCOA."); }), code::kFileNotFound);
  EXPECT_EQ(code_of([&] { open("ABC\\GLCOA."); }), 0);
  // The count takes in the open that did not match and the one that failed: 1 + 3 = 4.
  EXPECT_EQ(faults.count(Op::kOpen), 4);
}

TEST_F(FaultFileSystemTest, AFaultCanLastForEver) {
  faults.add(
      {.operations = {Op::kRemove, Op::kRename}, .code = 75, .times = FaultFileSystem::kAlways});
  dir.write_text("A", "");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(code_of([&] { faults.remove("A"); }), 75);
    EXPECT_EQ(code_of([&] { faults.rename("A", "B"); }), 75);
  }
  EXPECT_TRUE(dir.exists("A"));
  faults.clear();
  faults.remove("A");
  EXPECT_FALSE(dir.exists("A"));
}

TEST_F(FaultFileSystemTest, ReadsAndWritesOfOpenFilesCanFail) {
  auto file = open("F");
  faults.fail_nth(Op::kWrite, "", 1, code::kPathFileAccess);
  faults.fail_nth(Op::kRead, "f", 1, code::kReadPastEnd);
  EXPECT_EQ(code_of([&] { file->write(0, Bytes{'x'}); }), code::kPathFileAccess);
  Bytes out(1);
  EXPECT_EQ(code_of([&] { file->read(0, out); }), code::kReadPastEnd);
  file->write(0, Bytes{'y'});
  EXPECT_EQ(file->read(0, out), 1u);
  EXPECT_EQ(out[0], 'y');
}

TEST_F(FaultFileSystemTest, ALockHeldForAWhile) {
  // The refused open uses up the first of the two refusals and the copy the second, so the last
  // open gets through.
  faults.lock_for("GLTRAN", 2);
  EXPECT_EQ(code_of([&] { open("abc\\gltran."); }), code::kPermissionDenied);
  EXPECT_EQ(code_of([&] { faults.copy("ABC\\GLCOA.", "ABC\\GLTRAN.01"); }),
            code::kPermissionDenied);  // the target matches too
  EXPECT_EQ(code_of([&] { open("abc\\gltran."); }), 0);
}

TEST_F(FaultFileSystemTest, TheDiskFillsUp) {
  auto file = open("F");
  faults.disk_full_after(5);
  file->write(0, Bytes{'a', 'b', 'c'});
  // Three of the five bytes are used, so "de" still fits and 'f' does not; the write at 5 then
  // finds no room.
  EXPECT_EQ(code_of([&] { file->write(3, Bytes{'d', 'e', 'f'}); }), code::kDiskFull);
  EXPECT_EQ(code_of([&] { file->write(5, Bytes{'g'}); }), code::kDiskFull);
  file.reset();
  EXPECT_EQ(dir.read_text("F"), "abcde");  // what fitted was stored
}

TEST_F(FaultFileSystemTest, ACopyThatDoesNotFitLeavesTheTargetAlone) {
  dir.write_text("SRC", "0123456789");
  dir.write_text("DST", "old");
  faults.disk_full_after(4, "DST");
  EXPECT_EQ(code_of([&] { faults.copy("SRC", "DST"); }), code::kDiskFull);
  EXPECT_EQ(dir.read_text("DST"), "old");
  faults.copy("SRC", "OTHER");  // another path is not limited
  EXPECT_EQ(dir.read_text("OTHER"), "0123456789");
}

TEST_F(FaultFileSystemTest, FailingAttributesMeanNothingThere) {
  dir.write_text("F", "");
  faults.fail_nth(Op::kAttributes, "F", 1, 75);
  // The fault's code does not reach the caller here: the failure becomes an empty optional.
  EXPECT_FALSE(faults.attributes("F").has_value());
  EXPECT_TRUE(faults.attributes("F").has_value());
}

TEST_F(FaultFileSystemTest, RecordsCallsAndPausesWithoutSleeping) {
  dir.write_text("A", "");
  faults.copy("A", "B");
  faults.list("*.*");
  faults.pause_before_retry();
  ASSERT_EQ(faults.calls().size(), 2u);
  EXPECT_EQ(faults.calls()[0].operation, Op::kCopy);
  EXPECT_EQ(faults.calls()[0].path, "A");
  EXPECT_EQ(faults.calls()[0].other, "B");
  EXPECT_EQ(faults.calls()[1].operation, Op::kList);
  EXPECT_EQ(faults.pauses(), 1);
}

}  // namespace
}  // namespace tq
