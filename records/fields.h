#pragma once
// Byte-level field access for fixed-layout little-endian records. Texts are byte
// strings, never re-encoded.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// Fields of a record: where each lies and how wide it is, together, so that no
// reader or writer states a width of its own. The type says how the bytes read.
struct TextField {  // fixed-width bytes, blank-padded when written
  std::size_t offset;
  std::size_t width;
};
struct BytesField {  // bytes carried without meaning
  std::size_t offset;
  std::size_t width;
};
struct Int16Field {  // little-endian two's complement
  std::size_t offset;
  std::size_t width = 2;
};
struct Int32Field {
  std::size_t offset;
  std::size_t width = 4;
};
struct DoubleField {  // IEEE 754 binary64, little-endian
  std::size_t offset;
  std::size_t width = 8;
};
struct SingleField {  // IEEE 754 binary32, little-endian
  std::size_t offset;
  std::size_t width = 4;
};
struct ByteField {  // one unsigned byte read as a number
  std::size_t offset;
  std::size_t width = 1;
};

// Text of exactly `width` bytes at offset, as stored (NULs and blanks included).
std::string get_text(std::span<const std::uint8_t> rec, std::size_t offset, std::size_t width);
// Writes text blank-padded on the right and cut to width.
void put_text(std::span<std::uint8_t> rec, std::size_t offset, std::size_t width,
              std::string_view text);
// The text blank-padded or cut to width.
std::string fixed_width(std::string_view text, std::size_t width);

std::int16_t get_i16(std::span<const std::uint8_t> rec, std::size_t offset);
void put_i16(std::span<std::uint8_t> rec, std::size_t offset, std::int16_t value);
std::int32_t get_i32(std::span<const std::uint8_t> rec, std::size_t offset);
void put_i32(std::span<std::uint8_t> rec, std::size_t offset, std::int32_t value);
double get_f64(std::span<const std::uint8_t> rec, std::size_t offset);
void put_f64(std::span<std::uint8_t> rec, std::size_t offset, double value);
float get_f32(std::span<const std::uint8_t> rec, std::size_t offset);
void put_f32(std::span<std::uint8_t> rec, std::size_t offset, float value);

// The same through a field of the record's layout.
std::string get_text(std::span<const std::uint8_t> rec, TextField field);
// The text of the field as it lies in the record, for as long as the record does.
std::string_view text_at(std::span<const std::uint8_t> rec, TextField field);
void put_text(std::span<std::uint8_t> rec, TextField field, std::string_view text);
std::int16_t get_i16(std::span<const std::uint8_t> rec, Int16Field field);
void put_i16(std::span<std::uint8_t> rec, Int16Field field, std::int16_t value);
std::int32_t get_i32(std::span<const std::uint8_t> rec, Int32Field field);
void put_i32(std::span<std::uint8_t> rec, Int32Field field, std::int32_t value);
double get_f64(std::span<const std::uint8_t> rec, DoubleField field);
void put_f64(std::span<std::uint8_t> rec, DoubleField field, double value);
float get_f32(std::span<const std::uint8_t> rec, SingleField field);
void put_f32(std::span<std::uint8_t> rec, SingleField field, float value);
std::uint8_t get_byte(std::span<const std::uint8_t> rec, ByteField field);
void put_byte(std::span<std::uint8_t> rec, ByteField field, std::uint8_t value);

// A field that does not lie inside its record is a fault of the layout, not of
// the data (records are always read at their full length): std::out_of_range.
[[noreturn]] void field_outside_record(std::size_t record_size, std::size_t offset,
                                       std::size_t width);
inline void check_field(std::size_t record_size, std::size_t offset, std::size_t width) {
  if (offset > record_size || width > record_size - offset) [[unlikely]]
    field_outside_record(record_size, offset, width);
}

// The bytes at [offset, offset + width) of a record; a range outside the record is
// a fault of the layout, as for every accessor here.
inline std::span<const std::uint8_t> bytes_at(std::span<const std::uint8_t> rec, std::size_t offset,
                                              std::size_t width) {
  check_field(rec.size(), offset, width);
  return rec.subspan(offset, width);
}
inline std::span<std::uint8_t> bytes_at(std::span<std::uint8_t> rec, std::size_t offset,
                                        std::size_t width) {
  check_field(rec.size(), offset, width);
  return rec.subspan(offset, width);
}

// The bytes of any field, as stored.
template <typename Field>
std::span<const std::uint8_t> field_bytes(std::span<const std::uint8_t> rec, Field field) {
  return bytes_at(rec, field.offset, field.width);
}
// Writes bytes into a field, cut to its width, zeros after them.
template <typename Field>
void put_field_bytes(std::span<std::uint8_t> rec, Field field,
                     std::span<const std::uint8_t> bytes) {
  const auto target = bytes_at(rec, field.offset, field.width);
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  std::copy_n(bytes.begin(), std::min(bytes.size(), target.size()), target.begin());
}
// The record as read, cut or filled with zeros to `length` bytes: where an encoder
// that keeps the bytes it does not own starts.
std::vector<std::uint8_t> record_copy(std::span<const std::uint8_t> original, std::size_t length);

// Zero bytes over the whole field.
template <typename Field>
void clear_field(std::span<std::uint8_t> rec, Field field) {
  put_field_bytes(rec, field, {});
}

// Trimming helpers for texts read from records and typed by the operator.
std::string trim_right(std::string_view text);  // trailing blanks
std::string trim(std::string_view text);        // blanks on both sides

}  // namespace tq
