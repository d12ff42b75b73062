// Records written one after another reach the file together, yet every failure
// reads as the failing record's own: under its label and file name, before
// anything that came after it, leaving the records before it written.
#include <gtest/gtest.h>

#include "context/close_context.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/quiet_operator.h"
#include "tests/support/temp_dir.h"

namespace tq {
namespace {

constexpr int kLength = 4;
constexpr int kRecords = 1;  // slot of ABC\RECORDS
constexpr int kOther = 2;    // slot of ABC\OTHER

using Op = FaultFileSystem::Op;

struct Gathering : ::testing::Test {
  test::TempDir dir;
  LinuxFileSystem linux_files{dir.path()};
  FaultFileSystem faults{linux_files};
  test::QuietOperator op;
  Platform platform{faults, op};
  LibraryValues lib;
  CloseContext ctx{platform, lib};

  Gathering() {
    dir.mkdir("ABC");
    dir.write_text("ABC/OTHER", "othr");
    lib.client_code = "ABC";
    ctx.arm_trap();
    ctx.open(kRecords, "\\RECORDS", kLength);
    ctx.open(kOther, "\\OTHER", kLength);
    ctx.current_file_name = "ABC\\RECORDS";
  }
  // Records 1..n, "r1  ", "r2  " and so on, each under its own label as a step sets it.
  void write_records(int n) {
    for (int i = 1; i <= n; ++i) {
      ctx.trace("READING");
      ctx.trace("WRITING");
      const std::string text = "r" + std::to_string(i) + "  ";
      ctx.write(kRecords, i, {reinterpret_cast<const std::uint8_t*>(text.data()), kLength});
    }
  }
  int writes() const { return faults.count(Op::kWrite); }
};

TEST_F(Gathering, RecordsInARowReachTheFileInOneWriteAndReadBackAsWritten) {
  write_records(3);
  EXPECT_EQ(writes(), 0);
  const Bytes second = ctx.read(kRecords, 2);  // a gathered record: written out first
  EXPECT_EQ(std::string(second.begin(), second.end()), "r2  ");
  EXPECT_EQ(writes(), 1);
  ctx.close_all();
  EXPECT_EQ(dir.read_text("ABC/RECORDS"), "r1  r2  r3  ");
}

TEST_F(Gathering, AFailureShownLaterIsReportedUnderTheLabelAndFileOfTheWrite) {
  faults.disk_full_after(kLength + 2, "ABC\\RECORDS");
  write_records(3);
  ctx.trace("NEXT STEP");
  ctx.current_file_name = "ABC\\ELSEWHERE";
  try {
    ctx.close_all();
    ADD_FAILURE() << "the write did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::kDiskFull);
  }
  EXPECT_EQ(lib.trace_label, "WRITING");
  EXPECT_EQ(ctx.current_file_name, "ABC\\RECORDS");
  ctx.close_all();  // nothing gathered is left to fail again
  // The first record whole, the second as far as the disk took it.
  EXPECT_EQ(dir.read_text("ABC/RECORDS"), "r1  r2");
}

TEST_F(Gathering, AFailingReadElsewhereLetsTheGatheredRecordsFailFirst) {
  write_records(2);
  faults.add({.operations = {Op::kRead}, .path = "ABC\\OTHER", .code = code::kReadPastEnd});
  faults.disk_full_after(0, "ABC\\RECORDS");
  ctx.trace("READING OTHER");
  try {
    ctx.read(kOther, 1);
    ADD_FAILURE() << "nothing failed";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::kDiskFull) << "the write came first";
  }
  EXPECT_EQ(lib.trace_label, "WRITING");
}

TEST_F(Gathering, AFailingReadElsewhereFindsTheGatheredRecordsWritten) {
  write_records(2);
  faults.add({.operations = {Op::kRead}, .path = "ABC\\OTHER", .code = code::kReadPastEnd});
  try {
    ctx.read(kOther, 1);
    ADD_FAILURE() << "nothing failed";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::kReadPastEnd);
  }
  EXPECT_EQ(dir.read_text("ABC/RECORDS"), "r1  r2  ");
}

TEST_F(Gathering, NothingIsGatheredWithTheTrapOff) {
  CloseContext::TrapOff off(ctx);
  faults.fail_nth(Op::kWrite, "ABC\\RECORDS", 1, code::kDiskFull);
  write_records(2);  // the first write is passed over, the second made
  EXPECT_EQ(writes(), 2);
  ctx.close_all();
  EXPECT_EQ(dir.read_text("ABC/RECORDS"), std::string(kLength, '\0') + "r2  ");
}

}  // namespace
}  // namespace tq
