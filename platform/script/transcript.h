#pragma once
// The transcript: JSON Lines, one object per operator request or entry return, in
// the order things happen. Texts are byte strings: each byte is one JSON character
// (0x80-0xFF as \u0080-\u00FF), so every byte survives.

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace tq {

class Transcript {
 public:
  // out may be null: nothing is written.
  explicit Transcript(std::ostream* out = nullptr) : out_(out) {}
  void write(const nlohmann::json& object);
  // A byte string as a JSON string value (bytes as characters U+0000..U+00FF).
  static nlohmann::json text(const std::string& bytes);

 private:
  std::ostream* out_;
};

}  // namespace tq
