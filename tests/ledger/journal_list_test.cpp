// The journal list: which journal lines the close acts on, and the journal records
// it reads and writes.
#include <gtest/gtest.h>

#include "context/data_files.h"
#include "ledger/journal.h"
#include "ledger/ledger_close.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

// Of the eight lines, records 1, 3, 7 and 8 are kept. Codes match in either case but are stored as
// written. An account of "*" alone is left out, while "*1" stays and is padded to six characters.
// Record numbers count the skipped lines too, so they give the line's place in GLTRAN.
TEST(JournalList, CollectsAdjustingReversingAndRecurringLinesInJournalOrder) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.journal({{"padj", "041523", "1000", 1},
             {"GJ", "063023", "1000", 2},
             {"Revj", "063023", "1000", 3},
             {"REVX", "063023", "1000", 4},  // left by the last close: dropped now
             {"RECJ", "063023", "*", 5},
             {"recj", "063023", "*     ", 6},
             {"RECJ", "063023", "*1", 7},
             {"recj", "063023", "2000", 8}});
  open_data_files(f.ctx, BalanceCheck::kSkip);
  collect_journal_list(f.ctx);
  const auto& list = f.ctx.ledger.journal_list;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].code, "padj");
  EXPECT_EQ(list[0].account, "1000  ");
  EXPECT_EQ(list[0].record_number, 1);
  EXPECT_EQ(list[1].code, "Revj");
  EXPECT_EQ(list[1].record_number, 3);
  EXPECT_EQ(list[2].account, "*1    ");
  EXPECT_EQ(list[3].code, "recj");
  EXPECT_EQ(list[3].record_number, 8);
  EXPECT_EQ(f.lib.trace_label, "ReadTran");
}

TEST(JournalList, ReadsOnlyTheCountedRecords) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.journal({{"RECJ", "063023", "1000", 1}, {"RECJ", "063023", "1000", 2}});
  // The control record counts one line fewer than the file holds, then more.
  f.put_file("GLTRAN.CTL", control_record(1, 0, "", 0));
  open_data_files(f.ctx, BalanceCheck::kSkip);
  collect_journal_list(f.ctx);
  // The smaller count decides: 1 counted of 2 held gives 1, 9 counted gives 2, and 0 gives an
  // empty list.
  EXPECT_EQ(f.ctx.ledger.journal_list.size(), 1u);

  f.put_file("GLTRAN.CTL", control_record(9, 0, "", 0));
  open_data_files(f.ctx, BalanceCheck::kSkip);
  collect_journal_list(f.ctx);
  // Two and not three, because collecting again replaces the earlier list instead of adding to it.
  EXPECT_EQ(f.ctx.ledger.journal_list.size(), 2u);

  f.put_file("GLTRAN.CTL", control_record(0, 0, "", 0));
  open_data_files(f.ctx, BalanceCheck::kSkip);
  collect_journal_list(f.ctx);
  EXPECT_TRUE(f.ctx.ledger.journal_list.empty());
}

TEST(JournalList, KeepsEveryEntryBeyondFiveThousand) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  std::vector<LineSpec> lines;
  for (int i = 0; i < 6200; ++i) lines.push_back({"RECJ", "063023", "1000", 1});
  f.journal(lines);
  open_data_files(f.ctx, BalanceCheck::kSkip);
  collect_journal_list(f.ctx);
  ASSERT_EQ(f.ctx.ledger.journal_list.size(), 6200u);
  EXPECT_EQ(f.ctx.ledger.journal_list.back().record_number, 6200);
}

TEST(JournalRecord, IsWrittenPaddedAndCut) {
  LedgerFixture f;
  f.client(12, "063023", "1231", 6);
  f.journal({});
  open_data_files(f.ctx, BalanceCheck::kSkip);
  // The fields here run code, date, reference, description, account, amount, whereas LineSpec puts
  // account and amount before the two texts. The reference is cut to its five characters, "REFER".
  write_journal_record(f.ctx, 2, {"REVX", "070123", "REFERENCE", "SHORT", "1000", -12.5});
  f.ctx.close_all();
  const Bytes bytes = f.file("GLTRAN");
  // Writing record 2 into an empty journal gives 2 * 54 bytes. This has to stop the test on
  // failure, since the range below starts at byte 54. The content of record 1 is left unchecked.
  ASSERT_EQ(bytes.size(), 108u);
  EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()),
            journal_record({"REVX", "070123", "1000", -12.5, "REFER", "SHORT"}));
}

}  // namespace
}  // namespace tq::test
