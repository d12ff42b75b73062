#include "records/structure_damage.h"

#include <cmath>

namespace tq {

std::int64_t records_held(std::uint64_t size, std::size_t record_length) {
  if (record_length == 0) return 0;
  return static_cast<std::int64_t>((size + record_length - 1) / record_length);
}

std::vector<EntryJudgement> judge_index_entries(std::span<const std::int16_t> record_numbers,
                                                std::optional<std::int64_t> records) {
  std::vector<EntryJudgement> judged(record_numbers.size());
  // By record number (1 to 32767), the first entry naming it; 0 for none yet.
  std::vector<std::size_t> first_naming(std::size_t{INT16_MAX} + 1, 0);
  for (std::size_t i = 0; i < record_numbers.size(); ++i) {
    const std::int16_t number = record_numbers[i];
    if (number == 0) continue;
    if (number < 0) {
      judged[i].damage = EntryDamage::kNegative;
    } else if (records && number > *records) {
      judged[i].damage = EntryDamage::kPastEnd;
    } else if (std::size_t& first = first_naming[static_cast<std::size_t>(number)]; first != 0) {
      judged[i] = {EntryDamage::kDuplicate, first};
    } else {
      first = i + 1;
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
