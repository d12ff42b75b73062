// The journal carry-forward and period completion: standing entries move into the
// new journal and onto their accounts; control and client records move to the new
// period.
#include <gtest/gtest.h>

#include "context/data_files.h"
#include "ledger/ledger_close.h"
#include "records/fields.h"
#include "records/packed_amount.h"
#include "records/record_layouts.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

// The carried fields get texts that differ from one another, so one that is moved, dropped or
// overwritten shows when the whole record is compared.
Bytes client_record1(const std::string& processing_date, std::int16_t fiscal_year_end) {
  Bytes record(client1::kLength, 0);
  put_text(record, client1::kName, "SAMPLE CLIENT");
  put_text(record, client1::kCarriedText35, "STREET");
  put_text(record, client1::kCarriedText70, "TOWN");
  put_text(record, client1::kFiscalYearEndDate, "123123");
  const std::uint8_t unused[] = {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8};
  put_field_bytes(record, client1::kUnused111, unused);
  put_text(record, client1::kProcessingDate, processing_date);
  put_i16(record, client1::kFiscalYearEnd, fiscal_year_end);
  put_text(record, client1::kFirstIncomeAccount, "4000");
  put_text(record, client1::kCarriedAccount134, "3000");
  put_text(record, client1::kCarriedText140, "ABCDEF");
  put_text(record, client1::kCarried146, "YNYNY");
  return record;
}

// Order of use: setup, then chart and journal, then carry, which opens the files they wrote; the
// readers below then look at what the files hold.
struct CarryFixture : LedgerFixture {
  // A 12-period client closing `processing` with the fiscal year-end `year_end`.
  void setup(const std::string& processing, const std::string& year_end, int period,
             const std::string& new_date) {
    client(12, processing, year_end, period, 1, new_date);
    // The fiscal year-end is kept as a number, so "0630" is stored as 630.
    ctx.client.record1 = client_record1(processing, static_cast<std::int16_t>(std::stoi(year_end)));
    put_file("CLIENT", join({ctx.client.record1, Bytes(151, 0)}));
  }
  void carry(const std::string& flags = "", float kept = 0) {
    open_data_files(ctx, BalanceCheck::kSkip);
    // Set after the open, so the carry sees these values whatever the open has read.
    ctx.control.report_flags = fixed_width(flags, 25);
    ctx.control.kept_number = kept;
    collect_journal_list(ctx);
    carry_forward_and_complete(ctx);
  }
  Bytes journal_line(int r) const {
    const Bytes bytes = file("GLTRAN");
    const auto line = static_cast<std::ptrdiff_t>(r);
    return Bytes(bytes.begin() + (line - 1) * 54, bytes.begin() + line * 54);
  }
  Bytes control() const { return file("GLTRAN.CTL"); }
  Bytes client1() const {
    const Bytes bytes = file("CLIENT");
    return Bytes(bytes.begin(), bytes.begin() + 151);
  }
};

TEST(CarryForward, ReversingPairIsCarriedReversedAndPosted) {
  CarryFixture f;
  f.setup("123123", "1231", 12, "013124");
  f.chart({{.number = "1000", .history = {7, 6}}, {.number = "2000", .history = {-7}}});
  const Bytes chart_before = f.file("GLCOA");
  f.journal({{"GJ", "123123", "1000", 55},
             {"REVJ", "123123", "1000", 100, "A1", "ACCRUAL"},
             {"GJ", "123123", "2000", -55},
             {"REVJ", "123123", "2000", -100, "A1", "ACCRUAL"}});
  f.carry();

  EXPECT_EQ(f.journal_line(1), journal_record({"REVX", "010123", "1000", -100, "A1", "ACCRUAL"}));
  EXPECT_EQ(f.journal_line(2), journal_record({"REVX", "010123", "2000", 100, "A1", "ACCRUAL"}));
  EXPECT_EQ(f.file("GLTRAN").size(), 4u * 54);  // stale records stay past the count
  EXPECT_EQ(f.current_amount(1, 1), 0);
  // A negative amount goes to the second current amount with its sign kept, a positive one to the
  // first.
  EXPECT_EQ(f.current_amount(1, 2), -100);
  EXPECT_EQ(f.current_amount(2, 1), 100);
  // Only the current amounts change; the history goes back as read.
  Bytes expected = chart_before;
  // The three current amounts lie from byte 63 of each 213-byte chart record, so those of account
  // 2 start at 276.
  const double first[] = {0, -100, 0}, second[] = {100, 0, 0};
  const Bytes a = encode_run(first), b = encode_run(second);
  std::copy(a.begin(), a.end(), expected.begin() + 63);
  std::copy(b.begin(), b.end(), expected.begin() + 213 + 63);
  EXPECT_EQ(f.file("GLCOA"), expected);

  // Lines carried, their net amount (-100 + 100), the report flags and the kept number.
  EXPECT_EQ(f.control(), control_record(2, 0, "", 0));
  EXPECT_EQ(f.ctx.close_log, "UPDATED MONTH\r\n");
  EXPECT_EQ(f.lib.trace_label, "4010:mclose");
}

TEST(CarryForward, RecurringLinesKeepCodeAndAmountAndAddUp) {
  CarryFixture f;
  f.setup("063023", "1231", 6, "073123");
  f.chart({{.number = "1000", .debits = 1}});
  f.journal({{"recj", "061523", "1000", 20}, {"RECJ", "0615", "1000", 5}});
  f.carry();
  EXPECT_EQ(f.journal_line(1), journal_record({"recj", "070123", "1000", 20}));
  EXPECT_EQ(f.journal_line(2), journal_record({"RECJ", "0701  ", "1000", 5}));
  // The 1 already there plus 20 and 5; the control record's 25 counts the carried lines alone.
  EXPECT_EQ(f.current_amount(1, 1), 26);
  EXPECT_EQ(f.control(), control_record(2, 25, "", 0));
}

// Three ways to have no account to post to: 9999 is not in the chart, 1100 has type code X, and
// the first index entry of 1200 gives record 0.
TEST(CarryForward, LinesWithoutAPostableAccountAreCarriedAndPostedNowhere) {
  CarryFixture f;
  f.setup("063023", "1231", 6, "073123");
  f.chart({{.number = "1000"}, {.number = "1100", .type_codes = "X"}, {.number = "1200"}});
  // 1200's only index entry has no record; a later entry of 1000 does not count.
  f.put_file("COA.NDX", join({index_record("1000", 1), index_record("1100", 2),
                              index_record("1200", 0), index_record("1200", 3)}));
  const Bytes chart_before = f.file("GLCOA");
  f.journal({{"RECJ", "063023", "9999", 1},
             {"RECJ", "063023", "1100", 2},
             {"RECJ", "063023", "1200", 3},
             {"RECJ", "063023", "1000", -6}});
  f.carry();
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.journal_line(r)[0], 'R') << r;
  // Unposted lines still count: four lines, 1 + 2 + 3 - 6 = 0.
  EXPECT_EQ(f.control(), control_record(4, 0, "", 0));
  Bytes expected = chart_before;
  const double posted[] = {0, -6, 0};
  const Bytes text = encode_run(posted);
  std::copy(text.begin(), text.end(), expected.begin() + 63);
  EXPECT_EQ(f.file("GLCOA"), expected);
}

TEST(CarryForward, NothingCarriedEmptiesTheJournal) {
  CarryFixture f;
  f.setup("063023", "1231", 6, "073123");
  f.chart({});
  f.journal({{"GJ", "063023", "1000", 1}, {"REVX", "063023", "1000", -1}});
  // All 25 flags are set, and none is expected to survive the move into July.
  f.carry("PPPPPPPPPPPPPPPPPPPPPPPPP", 2.5f);
  EXPECT_EQ(f.file("GLTRAN").size(), 0u);
  EXPECT_EQ(f.control(), control_record(0, 0, "", 2));  // 2.5 rounds to the even 2
}

// The flag is the 20th: a P there stays when the new date is in January or February, while the 19
// before it are blanked; in March, or with an X, it is blanked too. The kept number 7.6 is written
// as 8.
TEST(CarryForward, W2FlagSurvivesIntoJanuaryAndFebruaryOnly) {
  const struct {
    std::string new_date, flags;
    char expected;
  } cases[] = {{"022924", std::string(19, ' ') + "P", 'P'},
               {"013124", std::string(19, 'P') + "P", 'P'},
               {"033124", std::string(19, ' ') + "P", ' '},
               {"022924", std::string(19, 'P') + "X", ' '}};
  for (const auto& c : cases) {
    CarryFixture f;
    f.setup("013124", "1231", 1, c.new_date);
    f.chart({});
    f.journal({});
    f.carry(c.flags, 7.6f);
    EXPECT_EQ(f.control(), control_record(0, 0, std::string(19, ' ') + c.expected, 8))
        << c.new_date << " " << c.flags;
  }
}

// The date expected is the first fiscal year-end on or after the new date: with 0630, 063024 is
// its own year-end, but 093024 gives 063025. Across the century, 013100 gives 123100.
TEST(CarryForward, ClientRecordTakesTheNewDateAndFiscalYearEndDate) {
  const struct {
    std::string year_end, processing, new_date;
    int period;
    std::string year_end_date;
  } cases[] = {{"0630", "053124", "063024", 11, "063024"},
               {"0630", "083124", "093024", 2, "063025"},
               {"0630", "063024", "073124", 12, "063025"},
               {"1231", "123199", "013100", 12, "123100"},
               {"1231", "113099", "123199", 11, "123199"}};
  for (const auto& c : cases) {
    CarryFixture f;
    f.setup(c.processing, c.year_end, c.period, c.new_date);
    f.chart({});
    f.journal({});
    f.carry();
    Bytes expected = f.ctx.client.record1;
    // Literal offsets, so a wrong layout constant cannot agree with itself; the bytes outside the
    // two dates must match the context's record.
    put_text(expected, 105, 6, c.year_end_date);
    put_text(expected, 120, 6, c.new_date);
    EXPECT_EQ(f.client1(), expected) << c.processing;
    EXPECT_EQ(get_i16(f.client1(), 126), std::stoi(c.year_end));
  }
}

// The pair would be carried and posted in an ordinary run, so unchanged files show the mode at
// work. The log line is still written.
TEST(CarryForward, DemoModeWritesNothing) {
  CarryFixture f;
  f.lib.demo_mode = true;
  f.setup("123123", "1231", 12, "013124");
  f.chart({{.number = "1000"}, {.number = "2000"}});
  f.journal({{"REVJ", "123123", "1000", 100}, {"REVJ", "123123", "2000", -100}});
  const Bytes chart = f.file("GLCOA"), journal = f.file("GLTRAN"), control = f.control(),
              client = f.file("CLIENT");
  f.carry();
  EXPECT_EQ(f.file("GLCOA"), chart);
  EXPECT_EQ(f.file("GLTRAN"), journal);
  EXPECT_EQ(f.control(), control);
  EXPECT_EQ(f.file("CLIENT"), client);
  EXPECT_EQ(f.ctx.close_log, "UPDATED MONTH\r\n");
}

}  // namespace
}  // namespace tq::test
