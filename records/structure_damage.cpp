#include "records/structure_damage.h"

#include <cmath>
#include <unordered_map>

namespace tq {

std::int64_t records_held(std::uint64_t size, std::size_t record_length) {
  if (record_length == 0) return 0;
  return static_cast<std::int64_t>((size + record_length - 1) / record_length);
}

std::vector<EntryJudgement> judge_index_entries(std::span<const std::int16_t> record_numbers,
                                                std::optional<std::int64_t> records) {
  std::vector<EntryJudgement> judged(record_numbers.size());
  std::unordered_map<std::int16_t, std::size_t> first_naming;  // record number -> entry
  for (std::size_t i = 0; i < record_numbers.size(); ++i) {
    const std::int16_t number = record_numbers[i];
    if (number == 0) continue;
    if (number < 0) {
      judged[i].damage = EntryDamage::kNegative;
    } else if (records && number > *records) {
      judged[i].damage = EntryDamage::kPastEnd;
    } else if (const auto [found, first] = first_naming.try_emplace(number, i + 1); !first) {
      judged[i] = {EntryDamage::kDuplicate, found->second};
    }
  }
  return judged;
}

bool companion_missing(bool companion_present, std::uint64_t record_file_size) {
  return !companion_present && record_file_size > 0;
}

bool amount_damaged(double amount) {
  return !std::isfinite(amount);
}

}  // namespace tq
