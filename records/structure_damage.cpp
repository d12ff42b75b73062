/*
 * Turns sizes, record numbers, counts and amounts passed in by the caller into verdicts, and opens
 * no file itself. records_held sets how many records records_in_use walks, and a count of records
 * in use decides in judge_companion whether a missing or empty companion matters at all.
 */
#include "records/structure_damage.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tq {

namespace {

constexpr std::size_t kDescriptionOffset = 6;
constexpr std::string_view kDeletedMark = "***DELETED***";

}  // namespace

std::int64_t records_held(std::uint64_t size, std::size_t record_length) {
  if (record_length == 0) return 0;
  return static_cast<std::int64_t>(size / record_length);
}

std::int64_t cut_record(std::uint64_t size, std::size_t record_length) {
  // With records of 290 bytes, a file of 590 holds two whole ones and 10 bytes more, so the answer
  // is record 3.
  if (record_length == 0 || size % record_length == 0) return 0;
  return records_held(size, record_length) + 1;
}

std::vector<EntryJudgement> judge_index_entries(std::span<const std::int16_t> record_numbers,
                                                std::optional<std::int64_t> records) {
  std::vector<EntryJudgement> judged(record_numbers.size());
  // By record number, the first entry naming it; 0 for none yet. Only as many
  // numbers as the entries name: an index of a few entries is judged often.
  std::int16_t highest = 0;
  for (const std::int16_t number : record_numbers) highest = std::max(highest, number);
  // One slot more than the highest number lets a number index its own slot; without a positive
  // number only slot 0 exists.
  std::vector<std::size_t> first_naming(static_cast<std::size_t>(highest) + 1, 0);
  for (std::size_t i = 0; i < record_numbers.size(); ++i) {
    const std::int16_t number = record_numbers[i];
    if (number == 0) continue;
    if (number < 0) {
      judged[i].damage = EntryDamage::kNegative;
    } else if (records && number > *records) {
      // Decided before the slot is looked at, so a repeated number past the end is past the end
      // each time, not a duplicate.
      judged[i].damage = EntryDamage::kPastEnd;
    } else if (std::size_t& first = first_naming[static_cast<std::size_t>(number)]; first != 0) {
      // The slot keeps the earliest entry: for numbers 5, 5, 5 within the file, the third entry
      // also points to entry 1.
      judged[i] = {EntryDamage::kDuplicate, first};
    } else {
      first = i + 1;
    }
  }
  return judged;
}

bool record_in_use(std::span<const std::uint8_t> record, bool deletion_marked) {
  if (std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; })) {
    return false;
  }
  // A record shorter than 6 + 13 = 19 bytes cannot hold the mark, so with any nonzero byte it is
  // in use.
  if (!deletion_marked || record.size() < kDescriptionOffset + kDeletedMark.size()) return true;
  const auto description = record.subspan(kDescriptionOffset, kDeletedMark.size());
  return !std::equal(description.begin(), description.end(), kDeletedMark.begin());
}

std::int64_t records_in_use(std::span<const std::uint8_t> bytes, std::size_t record_length,
                            bool deletion_marked) {
  std::int64_t in_use = 0;
  const std::int64_t held = records_held(bytes.size(), record_length);
  for (std::int64_t n = 0; n < held; ++n) {
    const auto record = bytes.subspan(static_cast<std::size_t>(n) * record_length, record_length);
    if (record_in_use(record, deletion_marked)) ++in_use;
  }
  return in_use;
}

CompanionDamage judge_companion(std::optional<std::uint64_t> companion_size,
                                std::size_t entry_length, std::int64_t records_in_use) {
  if (records_in_use <= 0) return CompanionDamage::kNone;
  if (!companion_size) return CompanionDamage::kMissing;
  if (*companion_size < entry_length) return CompanionDamage::kEmpty;
  return CompanionDamage::kNone;
}

CountDamage judge_journal_count(std::int64_t count, std::int64_t lines_held) {
  if (count < 0) return CountDamage::kNegative;
  if (count > lines_held) return CountDamage::kPastEnd;
  return CountDamage::kNone;
}

bool amount_damaged(double amount) {
  // One test covers NaN and both infinities.
  return !std::isfinite(amount);
}

}  // namespace tq
