#pragma once
// The transcript: JSON Lines, one object per operator request or entry return, in
// the order things happen. Texts are byte strings: each byte is one JSON character
// (0x80-0xFF as \u0080-\u00FF, control bytes escaped), so every byte survives.
// Objects keep the order of their keys as built (ordered_json).

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace tq {

class Transcript {
 public:
  // out may be null: nothing is written.
  explicit Transcript(std::ostream* out = nullptr) : out_(out) {}
  // Writes the object as one compact line and flushes, so a transcript is complete
  // up to the last request even when the host stops.
  void write(const nlohmann::ordered_json& object);
  // A byte string as a JSON string value (bytes as characters U+0000..U+00FF).
  static nlohmann::ordered_json text(const std::string& bytes);
  // The inverse of text(): a JSON string of characters U+0000..U+00FF as bytes.
  // Throws std::invalid_argument for a character above U+00FF.
  static std::string bytes(const nlohmann::ordered_json& text);

 private:
  std::ostream* out_;
};

}  // namespace tq
