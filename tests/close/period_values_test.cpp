// The period values of 12- and 13-period clients, the thirteen-period position
// test, and what the initialisation reads from the client file.
#include <gtest/gtest.h>

#include <filesystem>

#include "close/initialisation.h"
#include "close/period_values.h"
#include "close/thirteen_period.h"
#include "context/close_context.h"
#include "tests/close/client_fixture.h"

namespace tq {
namespace {

// One row of input and expected result for derive_period_values. Dates are strings, the year end
// as month and day and the processing date as month, day and two-digit year, so a leading zero
// counts.
struct PeriodCase {
  int periods;
  const char* fiscal_year_end;
  const char* processing_date;
  int current_period, new_period_month, first_fiscal_month;
  bool year_end;
  int year;  // the year of the new period month
};

// GoogleTest finds this overload through the namespace of PeriodCase, so it must stay beside the
// type; without it a failing row would be printed as raw bytes.
void PrintTo(const PeriodCase& c, std::ostream* os) {
  *os << c.periods << " periods, " << c.fiscal_year_end << ", " << c.processing_date;
}

class PeriodValuesTable : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodValuesTable, Derived) {
  const PeriodCase& c = GetParam();
  ClientSettings client;
  client.periods = static_cast<std::int16_t>(c.periods);
  client.fiscal_year_end = c.fiscal_year_end;
  client.processing_date = c.processing_date;
  // This overload takes the client settings alone and returns its result, so the table needs
  // neither a client folder nor a CloseContext.
  const DerivedPeriod derived = derive_period_values(client);
  const PeriodValues& period = derived.values;
  // Each row here is a valid period end. A 13-period date that is none, 121523, is covered by the
  // refusal test at the end.
  EXPECT_TRUE(derived.period_end);
  EXPECT_EQ(period.current_period, c.current_period);
  EXPECT_EQ(period.new_period_month, c.new_period_month);
  EXPECT_EQ(period.first_fiscal_month, c.first_fiscal_month);
  EXPECT_EQ(period.year_end, c.year_end);
  EXPECT_EQ(period.current_year, c.year);
}

// With a 0630 year end the fiscal year starts in month 7, so 073123 closes period 1 and opens
// month 8, while 063023 closes period 12. For 13 periods the month is the one reached 28 days on:
// 022524 leads to 03/24/24, month 3. The 123023 row differs: it expects month 13 and keeps year
// 23, not month 1 of year 24.
INSTANTIATE_TEST_SUITE_P(Clients, PeriodValuesTable,
                         ::testing::Values(PeriodCase{12, "1231", "063023", 6, 7, 1, false, 23},
                                           PeriodCase{12, "1231", "123123", 12, 1, 1, true, 24},
                                           PeriodCase{12, "0630", "063023", 12, 7, 7, true, 23},
                                           PeriodCase{12, "0630", "073123", 1, 8, 7, false, 23},
                                           PeriodCase{12, "1231", "123199", 12, 1, 1, true,
                                                      0},  // not year 100
                                           PeriodCase{13, "1231", "012823", 1, 2, 1, false, 23},
                                           PeriodCase{13, "1231", "123023", 13, 13, 1, true, 23},
                                           PeriodCase{13, "0630", "063023", 13, 7, 7, true, 23},
                                           PeriodCase{13, "1231", "022524", 2, 3, 1, false, 24}));

// The overload taking a context stores its result in ctx.period and leaves a trace label behind.
// 01/28/23 plus 28 days is 02/25/23, hence month 2.
TEST(PeriodValues, ThirteenPeriodDayMovesTwentyEightDaysOn) {
  test::CloseRun run;
  CloseContext ctx(run.platform, run.lib);
  ctx.client.periods = 13;
  ctx.client.fiscal_year_end = "1231";
  ctx.client.processing_date = "012823";
  derive_period_values(ctx);
  EXPECT_EQ(ctx.period.new_period_month, 2);
  EXPECT_EQ(ctx.period.leap, 1);
  EXPECT_EQ(run.lib.trace_label, "TEST13mo");
}

// steps is not the period number: 012823 expects 12 steps here but period 1 in the table above,
// while 063023 with year end 0630 gives 13 in both.
struct PositionCase {
  const char* processing_date;
  const char* fiscal_year_end;
  int steps, leap;
  bool matched;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
  *os << c.processing_date << " in " << c.fiscal_year_end;
}

class PositionTable : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTable, WalksBackFromTheYearEnd) {
  const PositionCase& c = GetParam();
  const PeriodPosition p = thirteen_period_position(c.processing_date, c.fiscal_year_end);
  EXPECT_EQ(p.steps, c.steps);
  EXPECT_EQ(p.leap, c.leap);
  EXPECT_EQ(p.matched, c.matched);
}

// In these rows leap is 2 where the fiscal year around the date contains a 29 February and 1
// otherwise, the days by which 13 times 28 = 364 falls short of the year. 070123 belongs to the
// year ending 06/30/24, so it expects 2. Both dates that match no period end expect 28 steps, so
// read steps together with matched.
INSTANTIATE_TEST_SUITE_P(Dates, PositionTable,
                         ::testing::Values(PositionCase{"123123", "1231", 13, 1, true},
                                           PositionCase{"012823", "1231", 12, 1, true},
                                           PositionCase{"122824", "1231", 13, 2, true},
                                           PositionCase{"063023", "0630", 13, 1, true},
                                           PositionCase{"070123", "0630", 28, 2, false},
                                           PositionCase{"121523", "1231", 28, 1, false}));

// --- the client file -------------------------------------------------------

const std::string kCapitalMessage =
    "   You must enter the Capital Closing Account    \r\nin Client Maintenance Screen 2";

TEST(Initialisation, ReadsTheClientFile) {
  test::CloseRun run;
  test::ClientSetup setup;
  // Stored as a number, so the leading zero is lost in the file; the initialisation has to pad it
  // back to "0630".
  setup.fiscal_year_end = 630;
  setup.processing_date = "083123";
  setup.periods = 14;  // counts as 12
  setup.employees = 3;
  setup.payees = 2;
  test::write_client(run.dir, setup);
  // Must follow write_client, because it replaces the index made for the three employees. At 8
  // bytes an entry, 20 bytes are 2.5 entries.
  run.dir.write("ABC/EMPLOYEE.IDX", Bytes(20, 0));  // 2.5 entries round to 2
  // Given in lower case on purpose: the folder is ABC and the title below shows the code in
  // capitals.
  run.lib.client_code = "abc";
  CloseContext ctx(run.platform, run.lib);
  initialise(ctx);
  EXPECT_EQ(ctx.client.fiscal_year_end, "0630");
  EXPECT_EQ(ctx.client.periods, 12);
  EXPECT_EQ(ctx.client.close_title, "CLOSE CURRENT PERIOD FOR: ABC");
  EXPECT_EQ(ctx.client.capital_account, "3000  ");
  EXPECT_EQ(run.lib.client_name, "Sample Client" + std::string(22, ' '));
  // With a year end of 0630, July is period 1, so 083123 falls in period 2.
  EXPECT_EQ(ctx.period.current_period, 2);
  EXPECT_EQ(ctx.period.employee_count, 2);
  EXPECT_EQ(ctx.period.payee_count, 2);
  EXPECT_FALSE(run.lib.demo_mode);
  EXPECT_EQ(run.op.requests.size(), 0u);
}

struct CapitalCase {
  const char* what;
  // The client file is written either way: true overwrites the capital account in it, false cuts
  // the file after record 1.
  bool write_client;
  std::string capital;  // six bytes as stored
  double balance;
  std::string message;
};

void PrintTo(const CapitalCase& c, std::ostream* os) {
  *os << c.what;
}

class MissingCapitalAccount : public ::testing::TestWithParam<CapitalCase> {};

TEST_P(MissingCapitalAccount, IsRefusedAfterTheConfirmation) {
  const CapitalCase& c = GetParam();
  test::CloseRun run;
  test::ClientSetup setup;
  setup.processing_date = "123123";
  setup.ytd_detail_code = "S";  // no year-to-date paragraph: the period is not derived
  setup.journal_balance = c.balance;
  test::write_client(run.dir, setup);
  Bytes client = run.dir.read("ABC/CLIENT");
  if (c.write_client) {
    // Record 1 takes 151 bytes and the account starts 94 bytes into record 2, so the six bytes
    // land at offsets 245 to 250. The copy checks no bounds; the file must reach that far.
    std::copy(c.capital.begin(), c.capital.end(), client.begin() + 151 + 94);
  } else {
    client.resize(151);  // record 1 only: no closing settings
  }
  run.dir.write("ABC/CLIENT", client);
  // One answer for the confirmation and one for the refusal that follows it.
  run.op.add({"OK", "OK"});
  run.lib.client_code = "ABC";
  EXPECT_EQ(outcome_words(run.run("ABC")), "refused capital-account-missing") << c.what;
  ASSERT_EQ(run.op.requests.size(), 2u) << c.what;
  EXPECT_EQ(run.op.requests[0].title, "CLOSE CURRENT PERIOD FOR: ABC");
  EXPECT_EQ(run.op.requests[0].buttons, Buttons::kOkCancel);
  // Code S at a year end would otherwise bring in the year-to-date paragraph, as the
  // ConfirmationText tests show.
  EXPECT_EQ(run.op.requests[0].text.find("YTD DETAIL"), std::string::npos);
  EXPECT_EQ(run.op.requests[1].title, "CLOSE CURRENT PERIOD FOR: ABC");
  EXPECT_EQ(run.op.requests[1].text, c.message);
  EXPECT_EQ(run.op.requests[1].buttons, Buttons::kOk);
  EXPECT_TRUE(run.dir.exists("ABC/CLIENT"));
  // Opening the data files creates a missing GLCOA, so its absence shows that step was never
  // reached.
  EXPECT_FALSE(run.dir.exists("ABC/GLCOA"));  // nothing past the refusal ran
}

INSTANTIATE_TEST_SUITE_P(
    Clients, MissingCapitalAccount,
    ::testing::Values(
        CapitalCase{"NULs", true, std::string(6, '\0'), 0, kCapitalMessage},
        CapitalCase{"blanks", true, std::string(6, ' '), 0, kCapitalMessage},
        CapitalCase{"record 1 only", false, "", 0, kCapitalMessage},
        CapitalCase{"unbalanced", true, std::string(6, ' '), -12.5,
                    kCapitalMessage +
                        "\r\nJournal is out of balance by     -12.50\r\nYou must be in balance "
                        "to close !! \r\nClick OK to return to menu"}));

// The capital account is missing here too, but Cancel wins: the single request is the
// confirmation, and the refusal message is not shown.
TEST(Initialisation, CancelOnTheRefusalsConfirmationEndsTheCall) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.capital_account = "";
  test::write_client(run.dir, setup);
  run.op.add({"Cancel"});
  EXPECT_EQ(outcome_words(run.run("ABC")), "cancelled confirmation");
  EXPECT_EQ(run.op.requests.size(), 1u);
  EXPECT_TRUE(run.op.all_answered());
}

TEST(Initialisation, ThirteenPeriodDateThatIsNoPeriodEndIsRefused) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.periods = 13;
  setup.processing_date = "121523";
  test::write_client(run.dir, setup);
  // The one OK answers the refusal itself, since this check comes before any confirmation.
  run.op.add({"OK"});
  EXPECT_EQ(outcome_words(run.run("ABC")), "refused no-period-end");
  ASSERT_EQ(run.op.requests.size(), 1u);
  EXPECT_EQ(run.op.requests[0].title, "CLOSE CURRENT PERIOD FOR: ABC");
  EXPECT_EQ(run.op.requests[0].text,
            "   The processing date 12/15/23 is not the end of a period    \r\nof this 13 period "
            "client (fiscal year-end 12/31).\r\nCorrect the processing date in Client "
            "Maintenance\r\nClick OK to return to menu");
  EXPECT_FALSE(run.dir.exists("ABC/GLTRAN"));
  EXPECT_EQ(test::file_names(run.dir.at("ABC")),
            (std::vector<std::string>{"CLIENT", "EMPLOYEE.IDX", "GLTRAN.CTL", "PAYEE.IDX"}));
}

}  // namespace
}  // namespace tq
