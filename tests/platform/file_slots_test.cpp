/*
 * Exercises numbered file slots, through which fixed-length records are read and written. A slot
 * is bound to a name and a record length by open, and later calls name the slot and a record
 * number. Tests look at the file through the temporary directory as well, to check what reached
 * the disk.
 */
#include "platform/file_slots.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"

namespace tq {
namespace {

class FileSlotsTest : public ::testing::Test {
 protected:
  int code_of(auto&& operation) {
    try {
      operation();
    } catch (const Failure& failure) {
      return failure.code();
    }
    return 0;
  }

  test::TempDir dir;
  LinuxFileSystem fs{dir.path()};
  FileSlots slots{fs};
};

// Record n starts at (n - 1) times the record length, so record 2 of length 4 covers offsets 4 to
// 7 and the odd "cc" at the end stays untouched.
TEST_F(FileSlotsTest, RecordsAreAddressedFromOne) {
  dir.write_text("F", "aaaabbbbcc");
  slots.open(1, "F", 4);
  EXPECT_EQ(slots.read(1, 1), (Bytes{'a', 'a', 'a', 'a'}));
  EXPECT_EQ(slots.read(1, 2), (Bytes{'b', 'b', 'b', 'b'}));
  slots.write(1, 2, Bytes{'X', 'Y', 'Z', 'W'});
  EXPECT_EQ(dir.read_text("F"), "aaaaXYZWcc");
}

TEST_F(FileSlotsTest, ARecordPartlyOrWhollyPastTheEndReadsAsZeros) {
  dir.write_text("F", "aaaabb");
  slots.open(3, "F", 4);
  // The file has 6 bytes and record 2 spans offsets 4 to 7: two bytes are read and two are filled
  // with zeros.
  EXPECT_EQ(slots.read(3, 2), (Bytes{'b', 'b', 0, 0}));
  EXPECT_EQ(slots.read(3, 50), Bytes(4, 0));
  EXPECT_EQ(slots.size(3), 6u);  // reading never extends
}

TEST_F(FileSlotsTest, WritingPastTheEndExtendsAndShortRecordsArePadded) {
  slots.open(2, "NEW", 3);
  // Record 3 of length 3 starts at offset 6. The single byte is padded to three, giving a file of
  // 9 bytes whose first six are zeros.
  slots.write(2, 3, Bytes{'z'});
  EXPECT_EQ(slots.size(2), 9u);
  slots.close(2);
  EXPECT_EQ(dir.read("NEW"), (Bytes{0, 0, 0, 0, 0, 0, 'z', 0, 0}));
}

TEST_F(FileSlotsTest, SlotAndRecordNumberFailures) {
  EXPECT_EQ(code_of([&] { slots.read(1, 1); }), code::kBadFileSlot);
  EXPECT_EQ(code_of([&] { slots.open(0, "F", 4); }), code::kBadFileSlot);
  // Slot numbers start at 1, so both 0 and 11 fall outside the range.
  EXPECT_EQ(code_of([&] { slots.open(11, "F", 4); }), code::kBadFileSlot);
  slots.open(1, "F", 4);
  EXPECT_EQ(code_of([&] { slots.open(1, "G", 4); }), code::kFileAlreadyOpen);
  EXPECT_EQ(code_of([&] { slots.read(1, 0); }), code::kBadRecordNumber);
  EXPECT_EQ(code_of([&] { slots.write(1, -1, Bytes(4, 0)); }), code::kBadRecordNumber);
  EXPECT_EQ(code_of([&] { slots.open(2, "f", 4); }), code::kPermissionDenied);  // held by slot 1
  slots.close(1);
  slots.close(1);  // closing twice does nothing
  EXPECT_FALSE(slots.is_open(1));
  EXPECT_EQ(code_of([&] { slots.write(1, 1, Bytes(4, 0)); }), code::kBadFileSlot);
}

TEST_F(FileSlotsTest, FreeSlotsAndClosingAll) {
  for (int slot = 1; slot <= FileSlots::kSlots; ++slot) {
    // Asking for a free slot does not reserve it; the lowest one is returned until it is opened.
    EXPECT_EQ(slots.free_slot(), slot);
    slots.open(slot, "F" + std::to_string(slot), 1);
  }
  EXPECT_EQ(code_of([&] { slots.free_slot(); }), code::kBadFileSlot);
  slots.close_all();
  EXPECT_EQ(slots.free_slot(), 1);
  slots.open(1, "F1", 1);  // the locks went with the slots
}

}  // namespace
}  // namespace tq
