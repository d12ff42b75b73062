#pragma once
// The journal "GLTRAN": records of 54 bytes, one journal line each, every byte owned.

#include <span>
#include <string>
#include <vector>

#include "records/fields.h"

namespace tq {

namespace journal {
inline constexpr std::size_t kLength = 54;
inline constexpr TextField kCode{0, 4};  // PADJ, REVJ, RECJ, REVX ...
inline constexpr TextField kDate{4, 6};  // MMDDYY
inline constexpr TextField kReference{10, 5};
inline constexpr TextField kDescription{15, 25};
inline constexpr TextField kAccount{40, 6};
inline constexpr DoubleField kAmount{46};
}  // namespace journal

// Texts as stored, at their full widths; encoding pads or cuts them to the widths.
struct JournalLine {
  std::string code, date, reference, description, account;
  double amount = 0;
};

namespace journal {
// A record of kLength bytes.
JournalLine decode(std::span<const std::uint8_t> record);
std::vector<std::uint8_t> encode(const JournalLine& line);
}  // namespace journal

}  // namespace tq
