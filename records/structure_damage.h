#pragma once
// Damage in the structure of a client's books that a close must never roll over,
// judged from what the files hold, without reading them: the close refuses such
// books before it changes anything, and the record tool marks the same damage, so
// the two always agree. What a close passes over by design is no damage: an index
// entry of record number 0 is an entry not in use, journal lines past the count of
// the control record are stale, records past the highest one an index names are
// never reached.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tq {

// The records a file of `size` bytes holds: whole records only. A record is there
// when all of it is inside its file; a last record cut short is none.
std::int64_t records_held(std::uint64_t size, std::size_t record_length);

// The number of the record cut short at the end of a file of `size` bytes (the
// close would read its missing bytes as zeros and write it back whole); 0 when the
// file ends at the end of a record.
std::int64_t cut_record(std::uint64_t size, std::size_t record_length);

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

// Whether a record file's record is one the close would lose without the index or
// control file that leads to it: a record of zero bytes only is none, and neither
// is one whose description (offset 6, 30 bytes) begins "***DELETED***" when its
// file marks deleted records so (`deletion_marked`: the chart of accounts and the
// cash-flow file).
bool record_in_use(std::span<const std::uint8_t> record, bool deletion_marked);

// The whole records of `bytes` that are in use, as above.
std::int64_t records_in_use(std::span<const std::uint8_t> bytes, std::size_t record_length,
                            bool deletion_marked);

enum class CompanionDamage {
  kNone,
  kMissing,  // no such file: the close would create it empty
  kEmpty,    // there, but shorter than one entry: the close would take no entry of it
};

// An index or control file that leads to no record while the record file it belongs
// to holds records in use: the close would roll none of them, yet move the client on
// to the next period. `companion_size`: nothing when the file is missing;
// `entry_length`: the length of one of its entries (the control record for the
// control file).
CompanionDamage judge_companion(std::optional<std::uint64_t> companion_size,
                                std::size_t entry_length, std::int64_t records_in_use);

enum class CountDamage {
  kNone,
  kNegative,  // below 0
  kPastEnd,   // more lines than the journal holds: the missing ones would read as zeros
};

// The journal entry count of the control record against the whole lines the journal
// holds. Fewer counted than held is the normal case: the lines past the count are
// stale.
CountDamage judge_journal_count(std::int64_t count, std::int64_t lines_held);

// An amount or balance that is no finite number: summed or rolled, it spreads into
// everything it touches, and no packed amount can hold it.
bool amount_damaged(double amount);

}  // namespace tq
