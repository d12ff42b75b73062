// The rule the close refuses damaged books by and the record tool marks them by.
#include "records/structure_damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tq {
namespace {

using enum EntryDamage;

// One index file as its list of record numbers, with the judgement expected for the entry at the
// same position. A records value of 0 means that no record exists, while nullopt means the number
// is unknown and sets no upper bound.
struct IndexCase {
  const char* what;
  std::vector<std::int16_t> numbers;
  std::optional<std::int64_t> records;
  std::vector<EntryJudgement> judged;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IndexCase; failures then show the case's text instead of a dump of its bytes.
void PrintTo(const IndexCase& c, std::ostream* out) {
  *out << c.what;
}

class IndexEntries : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexEntries, AreJudgedInOrder) {
  const IndexCase& c = GetParam();
  const auto judged = judge_index_entries(c.numbers, c.records);
  // The loop indexes both lists by i, so a difference in length has to end the test here.
  ASSERT_EQ(judged.size(), c.judged.size());
  for (std::size_t i = 0; i < judged.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    EXPECT_EQ(judged[i].damage, c.judged[i].damage);
    EXPECT_EQ(judged[i].earlier_entry, c.judged[i].earlier_entry);
  }
}

// The range is judged before duplicates: with 3 records, {9, 9} gives kPastEnd twice. In {2, 1, 2,
// 2} entries 3 and 4 both point back to entry 1, counted from 1, and not to each other.
INSTANTIATE_TEST_SUITE_P(
    Rule, IndexEntries,
    ::testing::Values(
        IndexCase{"sound, up to the last record", {1, 2, 3}, 3, {{}, {}, {}}},
        IndexCase{"entries of record 0 are not in use, however many", {0, 1, 0}, 1, {{}, {}, {}}},
        IndexCase{"one past the end and far past it", {4, 32767}, 3, {{kPastEnd}, {kPastEnd}}},
        IndexCase{"a missing record file holds no record", {1}, 0, {{kPastEnd}}},
        IndexCase{"negative, the smallest too", {-1, -32768}, 3, {{kNegative}, {kNegative}}},
        IndexCase{"each later entry naming a record is a duplicate of the first",
                  {2, 1, 2, 2},
                  3,
                  {{}, {}, {kDuplicate, 1}, {kDuplicate, 1}}},
        IndexCase{"entries past the end are that, not duplicates",
                  {9, 9, -2, -2},
                  3,
                  {{kPastEnd}, {kPastEnd}, {kNegative}, {kNegative}}},
        IndexCase{"without the record file nothing is past the end",
                  {500, 500},
                  std::nullopt,
                  {{}, {kDuplicate, 1}}}));

TEST(RecordsHeld, ARecordIsThereWhenAllOfItIsInsideItsFile) {
  EXPECT_EQ(records_held(0, 213), 0);
  EXPECT_EQ(records_held(212, 213), 0);
  EXPECT_EQ(records_held(213, 213), 1);
  EXPECT_EQ(records_held(214, 213), 1);
  EXPECT_EQ(cut_record(0, 213), 0);
  EXPECT_EQ(cut_record(212, 213), 1);
  EXPECT_EQ(cut_record(426, 213), 0);
  // 427 bytes are two whole records of 213 and one byte more, so the cut record is number 3. A
  // result of 0 means that the file ends on a record boundary.
  EXPECT_EQ(cut_record(427, 213), 3);
}

TEST(RecordsInUse, ZeroAndDeletedRecordsAreNoneAndAFragmentIsNoRecord) {
  constexpr std::size_t kLength = 40;
  std::vector<std::uint8_t> file(4 * kLength, 0);
  const std::string deleted = "***DELETED***";
  // Record 2 starts at byte 40 and the mark lies 6 bytes into it, at byte 46.
  std::copy(deleted.begin(), deleted.end(), file.begin() + kLength + 6);  // record 2
  file[2 * kLength] = '1';                                                // record 3
  file[3 * kLength + 6] = '*';  // record 4: only a start of the mark
  file.push_back('9');          // a fragment of a fifth
  // Record 1 is all zero and the 161st byte starts no whole record. With marks honoured, records 3
  // and 4 count; without them the deleted record 2 counts as well, since it holds nonzero bytes.
  EXPECT_EQ(records_in_use(file, kLength, /*deletion_marked=*/true), 2);
  EXPECT_EQ(records_in_use(file, kLength, /*deletion_marked=*/false), 3);
  EXPECT_FALSE(record_in_use(std::vector<std::uint8_t>(kLength, 0), false));
}

TEST(Companions, MissingOrWithoutAWholeEntryBesideRecordsInUseIsDamage) {
  using enum CompanionDamage;
  EXPECT_EQ(judge_companion(std::nullopt, 8, 1), kMissing);
  EXPECT_EQ(judge_companion(0, 8, 3), kEmpty);
  // Seven bytes cannot hold one entry of 8, so the file counts as empty although it has contents.
  // With no records in use, as in the last two checks, the same states are no damage.
  EXPECT_EQ(judge_companion(7, 8, 3), kEmpty);
  EXPECT_EQ(judge_companion(38, 39, 3), kEmpty);
  EXPECT_EQ(judge_companion(8, 8, 3), kNone);
  EXPECT_EQ(judge_companion(std::nullopt, 8, 0), kNone);
  EXPECT_EQ(judge_companion(0, 8, 0), kNone);
}

TEST(JournalCount, OnlyBelowZeroOrPastTheLinesHeldIsDamage) {
  using enum CountDamage;
  EXPECT_EQ(judge_journal_count(21, 21), kNone);
  // A count below the lines held is accepted: 3 of 21 leaves 18 lines out of use.
  EXPECT_EQ(judge_journal_count(3, 21), kNone);  // the rest stale
  EXPECT_EQ(judge_journal_count(0, 0), kNone);
  EXPECT_EQ(judge_journal_count(22, 21), kPastEnd);
  EXPECT_EQ(judge_journal_count(1, 0), kPastEnd);
  EXPECT_EQ(judge_journal_count(-1, 21), kNegative);
}

TEST(Amounts, OnlyFiniteAmountsAreSound) {
  EXPECT_TRUE(amount_damaged(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(amount_damaged(-std::numeric_limits<double>::infinity()));
  // Size is no ground for damage: even the largest finite double passes, as does negative zero.
  EXPECT_FALSE(amount_damaged(std::numeric_limits<double>::max()));
  EXPECT_FALSE(amount_damaged(-0.0));
}

}  // namespace
}  // namespace tq
