#pragma once
// Damage in the structure of a client's books that a close must never roll over,
// judged from what the files hold, without reading them: the close refuses such
// books before it changes anything, and the record tool marks the same damage, so
// the two always agree. What a close passes over by design is no damage: an index
// entry of record number 0 is an entry not in use.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tq {

// The records a file of `size` bytes holds: a last record cut short counts.
std::int64_t records_held(std::uint64_t size, std::size_t record_length);

enum class EntryDamage {
  kNone,       // names a record of its file, or is not in use (record number 0)
  kNegative,   // names a record below the first
  kPastEnd,    // names a record past the end of its file
  kDuplicate,  // names the same record as an earlier entry of the index
};

struct EntryJudgement {
  EntryDamage damage = EntryDamage::kNone;
  std::size_t earlier_entry = 0;  // kDuplicate: the first entry (from 1) naming that record
};

// One judgement per entry of an index, given the record numbers of its entries in
// order. `records`: how many records the file the index points into holds
// (records_held; 0 when that file is missing); without it no entry is past the end.
std::vector<EntryJudgement> judge_index_entries(std::span<const std::int16_t> record_numbers,
                                                std::optional<std::int64_t> records);

// An index or control file that is missing while the record file it belongs to
// holds records: the close would create it empty and roll none of them.
bool companion_missing(bool companion_present, std::uint64_t record_file_size);

// An amount or balance that is no finite number: summed or rolled, it spreads into
// everything it touches, and no packed amount can hold it.
bool amount_damaged(double amount);

}  // namespace tq
