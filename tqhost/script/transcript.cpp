#include "tqhost/script/transcript.h"

#include <stdexcept>

namespace tq {

void Transcript::write(const nlohmann::ordered_json& object) {
  if (out_ == nullptr) return;
  // ensure_ascii: every character above U+007F is written as \u00XX.
  *out_ << object.dump(-1, ' ', true) << '\n';
  out_->flush();
}

nlohmann::ordered_json Transcript::text(const std::string& bytes) {
  // Each byte becomes the character of the same number, encoded as UTF-8 (the
  // form the JSON library keeps its strings in).
  std::string utf8;
  utf8.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    if (byte < 0x80) {
      utf8 += static_cast<char>(byte);
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string Transcript::bytes(const nlohmann::ordered_json& text) {
  const std::string& utf8 = text.get_ref<const std::string&>();
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
    } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size()) {
      unsigned char trail = static_cast<unsigned char>(utf8[++i]);
      bytes += static_cast<char>(((lead & 0x03) << 6) | (trail & 0x3F));
    } else {
      throw std::invalid_argument("transcript text holds a character above U+00FF");
    }
  }
  return bytes;
}

}  // namespace tq
