/*
 * Runs update_payees on real PAYEE.idx and PAYEE.fil files and checks which bytes change, what is
 * logged and where a failure is reported. A test sets flags or mode in the context and calls the
 * update, which leaves its files open as numbers 4 and 5, so close_all comes before the bytes are
 * read back. Records of 290 bytes are compared in parts: the two amount groups, and everything
 * else.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll/payroll_close.h"
#include "tests/payroll/close_fixture.h"
#include "tests/payroll/payroll_records.h"

namespace tq::test {
namespace {

// Ten amounts of 5 bytes each, all zero.
const std::vector<std::uint8_t> kZeroGroup(50, 0);

std::vector<std::uint8_t> group(const std::vector<std::uint8_t>& record, PackedField field) {
  const auto bytes = field_bytes(record, field);
  return {bytes.begin(), bytes.end()};
}

// The record with both amount groups taken out, to compare all other bytes.
std::vector<std::uint8_t> without_groups(std::vector<std::uint8_t> record) {
  const auto at = [&](std::size_t offset) {
    return record.begin() + static_cast<std::ptrdiff_t>(offset);
  };
  // One erase takes out everything from the start of the current group to the end of the
  // year-to-date group, so the current group has to come first. The record is a copy, and the
  // caller's stays whole.
  record.erase(at(payee::kCurrent.offset), at(payee::kYear.offset + payee::kYear.width));
  return record;
}

struct PayeeCase {
  const char* name;
  bool clear_qtd, clear_ytd;
};

TEST(PayeeUpdate, ClearsCurrentAlwaysAndYearToDateAtYearEnd) {
  const std::vector<PayeeCase> cases = {
      {"ordinary month", false, false},
      {"quarter end", true, false},  // payees have no quarter-to-date amounts
      {"year end", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CloseFixture f;
    const std::vector<std::vector<std::uint8_t>> before = {payee_record(1), payee_record(2)};
    f.write("PAYEE.idx", join({index_entry("P1", 1), index_entry("P2", 2)}));
    f.write("PAYEE.fil", join(before));
    f.ctx.dates.clear_qtd = c.clear_qtd;
    f.ctx.dates.clear_ytd = c.clear_ytd;

    update_payees(f.ctx);
    f.ctx.close_all();  // the driver's part

    const auto after = f.read("PAYEE.fil");
    ASSERT_EQ(after.size(), 2u * 290);
    for (std::size_t n = 1; n <= 2; ++n) {
      const auto record = record_of(after, n, 290);
      const auto& old = before[n - 1];
      EXPECT_EQ(without_groups(record), without_groups(old));  // 124-129 and 154 included
      EXPECT_EQ(group(record, payee::kCurrent), kZeroGroup);
      // A kept group is stored again rather than left alone, so equal bytes also show that the
      // sample amounts come through decoding and encoding unchanged.
      EXPECT_EQ(group(record, payee::kYear), c.clear_ytd ? kZeroGroup : group(old, payee::kYear));
    }
    EXPECT_EQ(f.ctx.close_log, "UPDATED PAYEE FILE\r\n");
  }
}

// The limit is the number of index entries, not of records on file. With 3 entries and 4 records,
// P4's number 4 is above the count and its record stays as it was, although it exists.
TEST(PayeeUpdate, HandlesOnlyRecordNumbersWithinThePayeeCount) {
  CloseFixture f;
  const std::vector<std::vector<std::uint8_t>> before = {payee_record(1), payee_record(2),
                                                         payee_record(3), payee_record(4)};
  // Three entries: record 3 is within the count, record 4 lies beyond it.
  f.write("PAYEE.idx", join({index_entry("P1", 0), index_entry("P3", 3), index_entry("P4", 4)}));
  f.write("PAYEE.fil", join(before));

  update_payees(f.ctx);
  f.ctx.close_all();

  const auto after = f.read("PAYEE.fil");
  EXPECT_EQ(record_of(after, 1, 290), before[0]);
  EXPECT_EQ(record_of(after, 2, 290), before[1]);
  EXPECT_EQ(group(record_of(after, 3, 290), payee::kCurrent), kZeroGroup);
  EXPECT_EQ(record_of(after, 4, 290), before[3]);
}

// The employee update fails on a negative record number; this one skips the entry and throws
// nothing.
TEST(PayeeUpdate, NegativeRecordNumberIsPassedOver) {
  CloseFixture f;
  f.write("PAYEE.idx", join({index_entry("P1", -1)}));
  f.write("PAYEE.fil", payee_record(1));
  update_payees(f.ctx);
  f.ctx.close_all();
  EXPECT_EQ(f.read("PAYEE.fil"), payee_record(1));
}

// A kept year-to-date amount too large to be stored again fails like any
// statement: the armed trap reports it; in a demo close the trap is off and the
// update goes on.
TEST(PayeeUpdate, AnAmountTooLargeToStoreStopsTheUpdateOnlyWhileTheTrapIsArmed) {
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo mode, trap off" : "trap armed");
    CloseFixture f;
    auto record = payee_record(1);
    // Low byte first, this is 2147483647 and 100 hundredths, together 2147483648, which no signed
    // 32-bit number holds.
    const std::uint8_t too_large[] = {0xFF, 0xFF, 0xFF, 0x7F, 100};
    std::copy(std::begin(too_large), std::end(too_large), record.begin() + payee::kYear.offset);
    f.write("PAYEE.idx", join({index_entry("P1", 1)}));
    f.write("PAYEE.fil", record);
    if (demo) {
      f.lib.demo_mode = true;
      f.ctx.disarm_trap();
    }
    try {
      update_payees(f.ctx);
      EXPECT_TRUE(demo) << "no failure";
      EXPECT_EQ(f.ctx.close_log, "UPDATED PAYEE FILE\r\n");
    } catch (const Failure& failure) {
      EXPECT_FALSE(demo) << "failure " << failure.code();
      EXPECT_EQ(failure.code(), code::kOverflow);
      // The label names the writing step: the amount could be read, and failed only when it was to
      // be stored.
      EXPECT_EQ(f.lib.trace_label, "WRITEPAYEE");
    }
    f.ctx.close_all();
    EXPECT_EQ(f.read("PAYEE.fil"), record);
  }
}

TEST(PayeeUpdate, DemoModeChangesNothingButLogs) {
  CloseFixture f;
  f.write("PAYEE.idx", join({index_entry("P1", 1)}));
  f.write("PAYEE.fil", payee_record(1));
  f.lib.demo_mode = true;
  // Outside demo mode this flag would have both groups cleared, so the test would notice a write.
  f.ctx.dates.clear_ytd = true;
  update_payees(f.ctx);
  f.ctx.close_all();
  EXPECT_EQ(f.read("PAYEE.fil"), payee_record(1));
  EXPECT_EQ(f.ctx.close_log, "UPDATED PAYEE FILE\r\n");
}

TEST(PayeeUpdate, ClientWithoutPayeesGetsEmptyFilesLeftOpen) {
  CloseFixture f;
  update_payees(f.ctx);
  // The employee update closes its files itself, but here both must still be open on return, and
  // closing them is left to the caller.
  EXPECT_TRUE(f.ctx.is_open(4) && f.ctx.is_open(5));
  f.ctx.close_all();
  EXPECT_TRUE(f.read("PAYEE.idx").empty());
  EXPECT_TRUE(f.read("PAYEE.fil").empty());
}

}  // namespace
}  // namespace tq::test
