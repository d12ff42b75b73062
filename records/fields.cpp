/*
 * Reads and writes numbers and blank-padded texts at byte offsets inside a caller's record.
 * Numbers go through get_le and put_le, which join or split unsigned integers byte by byte; signed
 * and floating types are only reinterpreted around them. The number and text overloads that take a
 * field forward to the forms that take an offset. Each accessor checks its range before touching a
 * byte, so a put that throws for a bad range leaves the record unchanged.
 */
#include "records/fields.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include <fmt/format.h>

namespace tq {

void field_outside_record(std::size_t record_size, std::size_t offset, std::size_t width) {
  throw std::out_of_range(fmt::format("field at {} of width {} outside a record of {} bytes",
                                      offset, width, record_size));
}

namespace {

template <typename Unsigned>
Unsigned get_le(std::span<const std::uint8_t> rec, std::size_t offset) {
  // Covers all sizeof(Unsigned) bytes at once; the loop then indexes without further tests.
  check_field(rec.size(), offset, sizeof(Unsigned));
  Unsigned value = 0;
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    // Byte i has weight 256^i whatever the host's byte order: bytes 34 12 give 0x34 | 0x12 << 8 =
    // 0x1234. The inner cast widens first, because a byte promoted only to int could not be
    // shifted by the 32 to 56 bits that a 64-bit value needs.
    value |= static_cast<Unsigned>(static_cast<Unsigned>(rec[offset + i]) << (8 * i));
  }
  return value;
}

template <typename Unsigned>
void put_le(std::span<std::uint8_t> rec, std::size_t offset, Unsigned value) {
  check_field(rec.size(), offset, sizeof(Unsigned));
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    // The cast keeps the low eight bits, so 0x1234 is stored as 34 12.
    rec[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

}  // namespace

std::string get_text(std::span<const std::uint8_t> rec, std::size_t offset, std::size_t width) {
  check_field(rec.size(), offset, width);
  return std::string(rec.begin() + static_cast<std::ptrdiff_t>(offset),
                     rec.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

void put_text(std::span<std::uint8_t> rec, std::size_t offset, std::size_t width,
              std::string_view text) {
  check_field(rec.size(), offset, width);
  const std::size_t kept = std::min(text.size(), width);
  const auto at = rec.begin() + static_cast<std::ptrdiff_t>(offset);
  std::copy_n(text.begin(), kept, at);
  // Blanks replace whatever the field held before, so no tail of a longer old text survives: "AB"
  // in a width of 4 becomes "AB" and two blanks.
  std::fill(at + static_cast<std::ptrdiff_t>(kept), at + static_cast<std::ptrdiff_t>(width), ' ');
}

std::string fixed_width(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  // The text is already cut to width here, so this can only pad.
  field.resize(width, ' ');
  return field;
}

std::int16_t get_i16(std::span<const std::uint8_t> rec, std::size_t offset) {
  // The conversion is modulo 2^16: bytes FF FF read as 65535 and become -1.
  return static_cast<std::int16_t>(get_le<std::uint16_t>(rec, offset));
}

void put_i16(std::span<std::uint8_t> rec, std::size_t offset, std::int16_t value) {
  put_le(rec, offset, static_cast<std::uint16_t>(value));
}

std::int32_t get_i32(std::span<const std::uint8_t> rec, std::size_t offset) {
  return static_cast<std::int32_t>(get_le<std::uint32_t>(rec, offset));
}

void put_i32(std::span<std::uint8_t> rec, std::size_t offset, std::int32_t value) {
  put_le(rec, offset, static_cast<std::uint32_t>(value));
}

double get_f64(std::span<const std::uint8_t> rec, std::size_t offset) {
  // Reuses the 64 bits unchanged; a static_cast would convert the integer's numeric value instead.
  return std::bit_cast<double>(get_le<std::uint64_t>(rec, offset));
}

void put_f64(std::span<std::uint8_t> rec, std::size_t offset, double value) {
  put_le(rec, offset, std::bit_cast<std::uint64_t>(value));
}

float get_f32(std::span<const std::uint8_t> rec, std::size_t offset) {
  return std::bit_cast<float>(get_le<std::uint32_t>(rec, offset));
}

void put_f32(std::span<std::uint8_t> rec, std::size_t offset, float value) {
  put_le(rec, offset, std::bit_cast<std::uint32_t>(value));
}

std::string trim_right(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  // An empty or all-blank text has no last non-blank and gives an empty string.
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string trim(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  // Must come before substr, which throws when its start is npos.
  if (begin == std::string_view::npos) return std::string();
  return trim_right(text.substr(begin));
}

std::string get_text(std::span<const std::uint8_t> rec, TextField field) {
  return get_text(rec, field.offset, field.width);
}
std::string_view text_at(std::span<const std::uint8_t> rec, TextField field) {
  const auto bytes = bytes_at(rec, field.offset, field.width);
  // Nothing is copied, so a later write to the field shows through the view.
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
void put_text(std::span<std::uint8_t> rec, TextField field, std::string_view text) {
  put_text(rec, field.offset, field.width, text);
}
std::int16_t get_i16(std::span<const std::uint8_t> rec, Int16Field field) {
  return get_i16(rec, field.offset);
}
void put_i16(std::span<std::uint8_t> rec, Int16Field field, std::int16_t value) {
  put_i16(rec, field.offset, value);
}
std::int32_t get_i32(std::span<const std::uint8_t> rec, Int32Field field) {
  return get_i32(rec, field.offset);
}
void put_i32(std::span<std::uint8_t> rec, Int32Field field, std::int32_t value) {
  put_i32(rec, field.offset, value);
}
double get_f64(std::span<const std::uint8_t> rec, DoubleField field) {
  return get_f64(rec, field.offset);
}
void put_f64(std::span<std::uint8_t> rec, DoubleField field, double value) {
  put_f64(rec, field.offset, value);
}
float get_f32(std::span<const std::uint8_t> rec, SingleField field) {
  return get_f32(rec, field.offset);
}
void put_f32(std::span<std::uint8_t> rec, SingleField field, float value) {
  put_f32(rec, field.offset, value);
}
std::uint8_t get_byte(std::span<const std::uint8_t> rec, ByteField field) {
  // Checks the field's whole width, though only its first byte is read.
  check_field(rec.size(), field.offset, field.width);
  return rec[field.offset];
}
void put_byte(std::span<std::uint8_t> rec, ByteField field, std::uint8_t value) {
  check_field(rec.size(), field.offset, field.width);
  rec[field.offset] = value;
}

std::vector<std::uint8_t> record_copy(std::span<const std::uint8_t> original, std::size_t length) {
  std::vector<std::uint8_t> record(length, 0);
  // Starting from zeros, a 3-byte original with length 5 ends in two zero bytes; a longer original
  // loses its tail.
  std::copy_n(original.begin(), std::min(original.size(), length), record.begin());
  return record;
}

}  // namespace tq
