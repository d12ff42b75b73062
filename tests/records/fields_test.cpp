/*
 * Checks the routines that read and write single fields at byte offsets in a record, along with
 * the padding, trimming and letter-case helpers. Numbers are checked both by reading them back and
 * by looking at stored bytes, which pins the byte order.
 */
#include "records/fields.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/ascii.h"

namespace tq {
namespace {

using Record = std::vector<std::uint8_t>;

TEST(Fields, TextIsBlankPaddedAndCutToItsWidth) {
  // The filler differs from blanks and letters, so a write outside the field would show in bytes 1
  // and 7.
  Record rec(10, 0xEE);
  put_text(rec, 2, 5, "AB");
  EXPECT_EQ(get_text(rec, 2, 5), "AB   ");
  put_text(rec, 2, 5, "ABCDEFG");
  EXPECT_EQ(get_text(rec, 2, 5), "ABCDE");
  EXPECT_EQ(rec[1], 0xEE);  // neighbours untouched
  EXPECT_EQ(rec[7], 0xEE);
  EXPECT_EQ(fixed_width("abc", 5), "abc  ");
  EXPECT_EQ(fixed_width("abcdef", 2), "ab");
}

TEST(Fields, TextIsReadAsStoredBytesIncluded) {
  const Record rec = {'A', 0, ' ', 0xE9, 'z'};
  // The explicit length keeps the text from ending at its NUL.
  EXPECT_EQ(get_text(rec, 0, 5), std::string("A\0 \xE9z", 5));
}

TEST(Fields, IntegersAreLittleEndianTwosComplement) {
  Record rec(8, 0);
  // -2 is 0xFFFE, stored low byte first.
  put_i16(rec, 0, -2);
  EXPECT_EQ(rec[0], 0xFE);
  EXPECT_EQ(rec[1], 0xFF);
  EXPECT_EQ(get_i16(rec, 0), -2);
  put_i32(rec, 2, 0x12345678);
  EXPECT_EQ(rec[2], 0x78);
  EXPECT_EQ(rec[5], 0x12);
  EXPECT_EQ(get_i32(rec, 2), 0x12345678);
  put_i16(rec, 6, std::numeric_limits<std::int16_t>::min());
  EXPECT_EQ(get_i16(rec, 6), std::numeric_limits<std::int16_t>::min());
  put_i32(rec, 0, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(get_i32(rec, 0), std::numeric_limits<std::int32_t>::min());
}

TEST(Fields, FloatingValuesAreIeeeLittleEndian) {
  Record rec(12, 0);
  // 1.0 is 0x3FF0000000000000, so its top bytes come last.
  put_f64(rec, 0, 1.0);
  EXPECT_EQ(rec[7], 0x3F);
  EXPECT_EQ(rec[6], 0xF0);
  EXPECT_EQ(get_f64(rec, 0), 1.0);
  put_f32(rec, 8, -2.5f);
  EXPECT_EQ(rec[11], 0xC0);
  EXPECT_EQ(rec[10], 0x20);
  EXPECT_EQ(get_f32(rec, 8), -2.5f);
}

TEST(Fields, AFieldOutsideItsRecordIsALayoutFault) {
  Record rec(4, 0);
  EXPECT_THROW(get_i32(rec, 1), std::out_of_range);
  EXPECT_THROW(put_text(rec, 3, 2, "x"), std::out_of_range);
  // Even an empty field must start within the record or exactly at its end: offset 5 of 4 bytes
  // throws, offset 4 gives "".
  EXPECT_THROW(get_text(rec, 5, 0), std::out_of_range);
  EXPECT_EQ(get_text(rec, 4, 0), "");
}

TEST(Fields, TrimmingAndLetterCase) {
  EXPECT_EQ(trim_right("  ab  "), "  ab");
  EXPECT_EQ(trim("  ab  "), "ab");
  EXPECT_EQ(trim("    "), "");
  EXPECT_EQ(trim_right(""), "");
  EXPECT_EQ(trim("\tx\t"), "\tx\t");  // blanks only
  EXPECT_EQ(ascii_upper("abc-Z\xE9"), "ABC-Z\xE9");
}

}  // namespace
}  // namespace tq
