// READCOA, WRITECOA and the record store: the close owns the current amounts and the
// history of an R-marked account; every other byte goes back as it was read.
#include <gtest/gtest.h>

#include "context/data_files.h"
#include "ledger/chart_of_accounts.h"
#include "platform/failure.h"
#include "records/fields.h"
#include "records/packed_amount.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

// A copy made through C strings would stop at the first NUL, so the literal is given its length of
// 8 to keep both NULs. Byte 36 + 26 = 62 is the last one before the current amounts, which start
// at 63.
Bytes with_odd_bytes(Bytes record) {
  put_text(record, 6, 30, std::string("DESC\0\0 X", 8));  // NULs are carried too
  record[36 + 26] = 0x01;                                 // last type-code byte
  return record;
}

// The index and the journal stay empty, so a test hands read_coa its record number and account
// directly. The files are written before open_data_files runs.
struct ChartFixture : LedgerFixture {
  void open_chart(const Bytes& records, int periods_per_year) {
    client(periods_per_year, "063023", "1231", 6);
    put_file("GLCOA", records);
    put_file("COA.NDX", {});
    journal({});
    open_data_files(ctx, BalanceCheck::kSkip);
  }
};

TEST(ReadCoa, RMarkTable) {
  const struct {
    std::string type_codes;
    // Position matters as well as the letter: an R after two blanks does not mark the account, and
    // neither does a lowercase r in the first byte.
    bool marked;
  } cases[] = {{"R", true}, {"           R", true}, {"r", false}, {"  R", false}, {"", false}};
  for (const auto& c : cases) {
    ChartFixture f;
    f.open_chart(account_record({.number = "1000", .type_codes = c.type_codes}, 12), 12);
    EXPECT_EQ(read_coa(f.ctx, 1, "1000  "), c.marked) << '"' << c.type_codes << '"';
    EXPECT_EQ(f.lib.trace_label, "READCOA");
  }
}

TEST(ReadCoa, TwelvePeriodsRoundTripOwnsOnlyCurrentAmountsAndHistory) {
  ChartFixture f;
  AccountSpec spec{.number = "1000",
                   .history = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                   .debits = 4.5,
                   .credits = -3.25,
                   .adjustments = 9};
  Bytes record = with_odd_bytes(account_record(spec, 12));
  // Bytes in the unused 14th amount are not carried for 12 periods.
  const auto fourteenth = encode_amount(99.99);
  // Amount 14 starts at 78 + 13 * 5 = 143. Putting 99.99 there shows what becomes of the slot with
  // 12 periods: it reads as 0 and is written back as zero bytes.
  std::copy(fourteenth.begin(), fourteenth.end(), record.begin() + 78 + 65);
  f.open_chart(record, 12);

  ASSERT_TRUE(read_coa(f.ctx, 1, "1000  "));
  EXPECT_EQ(f.ctx.work.period_debits, 4.5);
  EXPECT_EQ(f.ctx.work.period_credits, -3.25);
  EXPECT_EQ(f.ctx.work.period_adjustments, 9);
  EXPECT_EQ(f.ctx.work.history[13], 13);
  EXPECT_EQ(f.ctx.work.history[14], 0);  // not in use for 12 periods
  // write_coa takes no record number, so it depends on the read_coa before it to have chosen the
  // account.
  write_coa(f.ctx);
  EXPECT_EQ(f.lib.trace_label, "WRITECOA");
  f.ctx.close_all();

  Bytes expected = record;
  // The write itself clears the three five-byte amounts, 63 to 77. No roll ran in between, so
  // history entry 1 does not take up their sum of 10.25.
  std::fill(expected.begin() + 63, expected.begin() + 78, 0);        // current amounts
  std::fill(expected.begin() + 78 + 65, expected.begin() + 148, 0);  // a zero 14th amount
  EXPECT_EQ(f.file("GLCOA"), expected);
}

TEST(ReadCoa, ThirteenPeriodsReadAndWriteFourteenEntries) {
  ChartFixture f;
  std::vector<double> history;
  // The entries run from -1.01 to -14.01, all different, so one that moved by a slot would be
  // noticed.
  for (int k = 1; k <= 14; ++k) history.push_back(-k - 0.01);
  const Bytes record = account_record({.number = "1000", .history = history, .debits = 1}, 13);
  f.open_chart(record, 13);
  ASSERT_TRUE(read_coa(f.ctx, 1, "1000  "));
  EXPECT_EQ(f.ctx.work.history[14], -14.01);
  write_coa(f.ctx);
  f.ctx.close_all();
  Bytes expected = record;
  std::fill(expected.begin() + 63, expected.begin() + 78, 0);
  EXPECT_EQ(f.file("GLCOA"), expected);
}

TEST(ReadCoa, UnmarkedAccountKeepsItsRecordAndTheWorkingAmounts) {
  ChartFixture f;
  const Bytes record = with_odd_bytes(
      account_record({.number = "1000", .history = {5}, .debits = 1, .type_codes = "r"}, 12));
  f.open_chart(record, 12);
  // The record holds debits of 1, so 42 would be lost if an unmarked read loaded the amounts. The
  // account is still set, although the read returns false.
  f.ctx.work.period_debits = 42;
  EXPECT_FALSE(read_coa(f.ctx, 1, "1000  "));
  EXPECT_EQ(f.ctx.work.period_debits, 42);  // left as it was
  EXPECT_EQ(f.ctx.work.account, "1000  ");
  write_coa(f.ctx);
  f.ctx.close_all();
  EXPECT_EQ(f.file("GLCOA"), record);
}

TEST(ReadCoa, DeletedAccountIsStillRolledAndDemoWritesNothing) {
  for (const bool demo : {false, true}) {
    ChartFixture f;
    f.lib.demo_mode = demo;
    // The debit of 1 makes the two runs differ: outside demo mode it is zeroed on writing. With no
    // current amounts both runs would leave the same bytes.
    const Bytes record = account_record(
        {.number = "1000", .history = {5}, .debits = 1, .description = "***DELETED*** OLD"}, 12);
    f.open_chart(record, 12);
    ASSERT_TRUE(read_coa(f.ctx, 1, "1000  "));
    write_coa(f.ctx);
    f.ctx.close_all();
    EXPECT_EQ(f.file("GLCOA") == record, demo) << demo;
  }
}

TEST(ReadCoa, RemembersTheCapitalRecordByTheIndexAccount) {
  ChartFixture f;
  // Numbers and index accounts are crossed: record 1 says 3000 but is read as 1000, and record 2
  // says X but is read as 3000, the capital account that client sets.
  f.open_chart(join({account_record({.number = "3000"}, 12), account_record({.number = "X"}, 12)}),
               12);
  read_coa(f.ctx, 1, "1000  ");  // the record's own number does not count
  EXPECT_EQ(f.ctx.ledger.capital_record, 0);
  read_coa(f.ctx, 2, "3000  ");
  EXPECT_EQ(f.ctx.ledger.capital_record, 2);
}

TEST(ReadCoa, RecordZeroFailsAndARecordPastTheEndIsNotMarked) {
  ChartFixture f;
  f.open_chart(account_record({.number = "1000"}, 12), 12);
  try {
    read_coa(f.ctx, 0, "1000  ");
    ADD_FAILURE() << "record 0 was read";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::kBadRecordNumber);
  }
  // The file holds one record. A read of record 7 returns false instead of throwing, and the write
  // that follows must not lengthen the file.
  EXPECT_FALSE(read_coa(f.ctx, 7, "1000  "));
  write_coa(f.ctx);
  f.ctx.close_all();
  EXPECT_EQ(f.file("GLCOA").size(), 213u);
}

TEST(RecordStore, WritesPreparedFieldsAndTheHistoryAsRead) {
  ChartFixture f;
  const Bytes record =
      with_odd_bytes(account_record({.number = "1000", .history = {5, 4}, .credits = -2}, 12));
  f.open_chart(record, 12);
  ASSERT_TRUE(read_coa(f.ctx, 1, "1000  "));
  const double amounts[] = {7, -2, 0};
  const Bytes current = encode_run(amounts);
  const Bytes history(record.begin() + 78, record.begin() + 148);
  // The caller supplies encoded bytes, but the record is still the one read_coa chose. Credits and
  // adjustments equal what was stored, so the debits, going from 0 to 7, are the change to look
  // for.
  store_account_record(f.ctx, current, history);
  f.ctx.close_all();
  Bytes expected = record;
  std::copy(current.begin(), current.end(), expected.begin() + 63);
  EXPECT_EQ(f.file("GLCOA"), expected);
}

}  // namespace
}  // namespace tq::test
