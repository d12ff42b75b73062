#pragma once
// Byte-level field access for fixed-layout little-endian records. Texts are byte
// strings, never re-encoded.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tq {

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

// Trimming helpers for texts read from records and typed by the operator.
std::string trim_right(std::string_view text);  // trailing blanks
std::string trim(std::string_view text);        // blanks on both sides
std::string upper(std::string_view text);       // letters a-z only
// Two digits with a leading zero (values 0..99), as dates and file names use.
std::string two_digits(int value);

}  // namespace tq
