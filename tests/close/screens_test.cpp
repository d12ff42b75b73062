// The confirmation screen, the status screen and the balance refusals.
#include <gtest/gtest.h>

#include "close/confirmation.h"
#include "close/initialisation.h"
#include "close/status_screen.h"
#include "context/close_context.h"
#include "context/data_files.h"
#include "tests/close/client_fixture.h"

namespace tq {
namespace {

// One flag for each of 25 positions; P marks a report as printed or a file as updated.
const std::string kAllPrinted(25, 'P');

// Positions count from 1, so {20} blanks index 19. A position outside 1 to 25 would write outside
// the string, as nothing checks it.
std::string flags_without(std::initializer_list<int> positions) {
  std::string flags = kAllPrinted;
  for (int p : positions) flags[static_cast<std::size_t>(p - 1)] = ' ';
  return flags;
}

// One row for build_status_report. The expected lines leave out the four that are always there,
// and blocks says whether the close must stop because a payroll file is not updated.
struct StatusCase {
  const char* what;
  const char* processing_date;
  std::string flags;
  int employees, payees, gross_profit, cash_flow;
  std::vector<std::string> lines;  // the lines after the four fixed ones
  bool blocks;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.what;
}

class StatusLines : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusLines, ListWhatIsNotDone) {
  const StatusCase& c = GetParam();
  // Entry count and balance keep their defaults, which is why the fixed part of the expected text
  // shows 0 transactions and a journal in balance.
  ControlValues control;
  control.report_flags = c.flags;
  control.gross_profit_index_count = static_cast<std::int16_t>(c.gross_profit);
  control.cash_flow_index_count = static_cast<std::int16_t>(c.cash_flow);
  PeriodValues period;
  period.employee_count = static_cast<std::int16_t>(c.employees);
  period.payee_count = static_cast<std::int16_t>(c.payees);
  const StatusReport report = build_status_report(c.processing_date, control, period);

  std::string lines;
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    lines += c.lines[i];
    // The employee line closes the report without a line break; each other line ends with one. It
    // therefore has to stand last in a row's list.
    if (c.lines[i] != " Employee file not updated") lines += "\r\n";
  }
  // The count is right-aligned in four columns. Three blanks in front are right for one digit
  // only, so a row with 10 or more employees would need different padding here.
  const std::string employees = c.employees == 0 ? "   0" : "   " + std::to_string(c.employees);
  EXPECT_EQ(report.text, " Current period: " + std::string(c.processing_date).substr(0, 2) + "/" +
                             std::string(c.processing_date).substr(2, 2) + "/" +
                             std::string(c.processing_date).substr(4, 2) +
                             "\r\n   0 Current Transactions\r\n In Balance\r\n" + employees +
                             " Employee Records\r\n" + lines)
      << c.what;
  EXPECT_EQ(report.update_missing, c.blocks) << c.what;
}

// The report is compared character for character, so these strings keep the program's exact
// wording and order.
const std::vector<std::string> kLedgerReports = {
    " Financial Statements not printed", " Detailed  Ledger not printed",
    " Journal Transactions nor printed", " Trial Balance not printed"};

// Takes its first list by value, so joining does not change the shared kLedgerReports.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Flag 20, the W-2s, matters for December, January and February dates and is ignored in November.
// Flags 6, 7 and 15 give no line while there are no employees. NUL flags count as not done just as
// blanks do, and a string of eight flags must be accepted without adding lines. A blank flag 16
// blocks the close once there are payees, here 3.
INSTANTIATE_TEST_SUITE_P(
    Flags, StatusLines,
    ::testing::Values(
        StatusCase{"all printed", "063023", kAllPrinted, 5, 5, 1, 1, {}, false},
        StatusCase{"W-2 at 12/31",
                   "123123",
                   flags_without({20}),
                   0,
                   0,
                   0,
                   0,
                   {" W-2s not printed"},
                   false},
        StatusCase{"no W-2 in November", "113023", flags_without({20}), 0, 0, 0, 0, {}, false},
        StatusCase{"W-2 in January",
                   "013124",
                   flags_without({20}),
                   0,
                   0,
                   0,
                   0,
                   {" W-2s not printed"},
                   false},
        StatusCase{"W-2 in February",
                   "022924",
                   flags_without({20}),
                   0,
                   0,
                   0,
                   0,
                   {" W-2s not printed"},
                   false},
        StatusCase{"no employees: no payroll lines",
                   "063023",
                   flags_without({6, 7, 15}),
                   0,
                   0,
                   0,
                   0,
                   {},
                   false},
        StatusCase{"empty control record in January", "013124", std::string(25, '\0'), 0, 0, 0, 0,
                   plus(kLedgerReports, {" W-2s not printed"}), false},
        StatusCase{"every line", "123123", std::string(25, ' '), 2, 1, 1, 1,
                   plus(kLedgerReports,
                        {" W-2s not printed", " Payroll Register not printed",
                         " Gross Profit Analysis not printed", " Cash Flow//C_I.P. not printed",
                         " QTD Payroll Report not printed", " Payee file not updates",
                         " Employee file not updated"}),
                   true},
        StatusCase{"payees not updated",
                   "063023",
                   flags_without({16}),
                   0,
                   3,
                   0,
                   0,
                   {" Payee file not updates"},
                   true},
        StatusCase{"short flags", "063023", "PPPPPPPP", 0, 0, 0, 0, {}, false}));

// The count fills four columns, so 12 gets two blanks, and 1234.5 is shown with a thousands comma
// and two decimals. All flags are P and there is no payroll, so nothing follows the employee
// count.
TEST(StatusScreen, CountsAndBalance) {
  ControlValues control;
  control.report_flags = kAllPrinted;
  control.journal_entry_count = 12;
  control.journal_balance = 1234.5;
  const StatusReport report = build_status_report("063023", control, PeriodValues{});
  EXPECT_EQ(report.text,
            " Current period: 06/30/23\r\n  12 Current Transactions\r\nOut of Balance By $  "
            "1,234.50\r\n   0 Employee Records\r\n");
}

// The rounding changes ctx.control itself and not just the text: 0.001 becomes 0, so later steps
// see a balanced journal too.
TEST(StatusScreen, ShowsTheReportWithTheBalanceRounded) {
  test::CloseRun run;
  CloseContext ctx(run.platform, run.lib);
  ctx.client.processing_date = "063023";
  ctx.control.report_flags = kAllPrinted;
  ctx.control.journal_balance = 0.001;
  run.op.add({"OK"});
  status_screen(ctx);
  ASSERT_EQ(run.op.requests.size(), 1u);
  EXPECT_EQ(run.op.requests[0].title, "Report Status");
  EXPECT_NE(run.op.requests[0].text.find("\r\n In Balance\r\n"), std::string::npos);
  EXPECT_EQ(ctx.control.journal_balance, 0);
  EXPECT_EQ(run.lib.trace_label, "Enter_function");
}

TEST(StatusScreen, RefusesWhileThePayrollFilesAreNotUpdated) {
  test::CloseRun run;
  CloseContext ctx(run.platform, run.lib);
  ctx.client.processing_date = "063023";
  // Flag 16 is the payee update. It counts only with payees on file, hence the count of 3 below.
  ctx.control.report_flags = flags_without({16});
  ctx.period.payee_count = 3;
  run.op.add({"OK"});
  // Caught by hand rather than with EXPECT_THROW, because the outcome inside the exception is
  // checked as well.
  try {
    status_screen(ctx);
    // Without this line the test would pass if status_screen returned normally.
    ADD_FAILURE() << "the close went on";
  } catch (const CallEnded& ended) {
    EXPECT_EQ(outcome_words(ended.outcome), "refused payroll-not-updated");
  }
  // The single request is the refusal, so it takes the place of the Report Status screen instead
  // of following it.
  ASSERT_EQ(run.op.requests.size(), 1u);
  EXPECT_EQ(run.op.requests[0].title, "Return to Menu");
  EXPECT_EQ(run.op.requests[0].text, "You must update the Employee/Payee files first");
}

// --- data files ------------------------------------------------------------

TEST(DataFiles, CreatesMissingFilesAndCountsIndexEntries) {
  test::CloseRun run;
  run.dir.mkdir("ABC");
  // Both counts are sizes divided by 8, and a half goes to the even neighbour: 20 bytes give 2 and
  // 28 bytes give 4. Plain rounding up would give 3 for the first.
  run.dir.write("ABC/COA.NDX", Bytes(20, 0));  // 2.5 entries: 2
  run.dir.write("ABC/CIP.NDX", Bytes(28, 0));  // 3.5 entries: 4
  run.lib.client_code = "ABC";
  CloseContext ctx(run.platform, run.lib);
  ctx.arm_trap();
  open_data_files(ctx, BalanceCheck::kRefuse);
  EXPECT_EQ(ctx.control.account_index_count, 2);
  EXPECT_EQ(ctx.control.cash_flow_index_count, 4);
  // The gross profit index did not exist, so it has just been created empty and counts 0.
  EXPECT_EQ(ctx.control.gross_profit_index_count, 0);
  // A control file created by the opening yields 25 NULs, which the status report reads as nothing
  // printed yet.
  EXPECT_EQ(ctx.control.report_flags, std::string(25, '\0'));
  // The name stays at the last file opened, in the package's own form with a backslash, so the
  // index of the cash flow file must be opened last.
  EXPECT_EQ(ctx.current_file_name, "ABC\\CIP.NDX");
  // Seven slots for the seven files listed below; the numbers are fixed, and 9 is not among them.
  for (int slot : {3, 4, 5, 6, 7, 8, 10}) EXPECT_TRUE(ctx.is_open(slot)) << slot;
  ctx.close_all();
  // The list is in byte order, so capitals come before tqgpa.idx. Two of the files were put there
  // by the test; the other five were created by the opening.
  EXPECT_EQ(test::file_names(run.dir.at("ABC")),
            (std::vector<std::string>{"CIP.NDX", "COA.NDX", "GLCOA", "GLTRAN", "GLTRAN.CTL",
                                      "TQCIP", "tqgpa.idx"}));
}

// One opening of the data files with a journal balance. shown is the amount as the message prints
// it and is read only when refused is true.
struct BalanceCase {
  double balance;
  BalanceCheck check;
  bool refused;
  const char* shown;
};

void PrintTo(const BalanceCase& c, std::ostream* os) {
  *os << c.balance;
}

class JournalBalance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(JournalBalance, RefusedOnlyBeforeTheLedgerIsRewritten) {
  const BalanceCase& c = GetParam();
  test::CloseRun run;
  test::ClientSetup setup;
  setup.journal_balance = c.balance;
  test::write_client(run.dir, setup);
  run.lib.client_code = "ABC";
  CloseContext ctx(run.platform, run.lib);
  ctx.arm_trap();
  // Queued for each row, though only a refusal uses it; the rows that pass check that no request
  // was made.
  run.op.add({"OK"});
  if (c.refused) {
    EXPECT_THROW(open_data_files(ctx, c.check), CallEnded);
    ASSERT_EQ(run.op.requests.size(), 1u);
    EXPECT_EQ(run.op.requests[0].title, "Out of Balance");
    EXPECT_EQ(run.op.requests[0].text,
              std::string("Journal is out of balance by ") + c.shown +
                  ".\r\nYou must be in balance to close !!\r\n\r\nClick OK to return to menu");
    // A refusal must leave no file open, whatever had been opened before the balance was read.
    for (int slot = 1; slot <= 10; ++slot) EXPECT_FALSE(ctx.is_open(slot));
  } else {
    open_data_files(ctx, c.check);
    EXPECT_EQ(run.op.requests.size(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Balances, JournalBalance,
    ::testing::Values(BalanceCase{-12.5, BalanceCheck::kRefuse, true, "      -12.50"},
                      BalanceCase{1234567.891, BalanceCheck::kRefuse, true, "1,234,567.89"},
                      BalanceCase{0.01, BalanceCheck::kRefuse, true, "        0.01"},
                      BalanceCase{0.004, BalanceCheck::kRefuse, false, ""},
                      BalanceCase{-12.5, BalanceCheck::kSkip, false, ""}));

TEST(DataFiles, ReopeningAfterTheLedgerIsRewrittenSkipsTheBalance) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.journal_balance = 50;
  test::write_client(run.dir, setup);
  run.lib.client_code = "ABC";
  CloseContext ctx(run.platform, run.lib);
  ctx.arm_trap();
  open_data_files(ctx, BalanceCheck::kSkip);
  EXPECT_EQ(run.op.requests.size(), 0u);
  run.op.add({"OK"});
  // The same context and the same balance of 50 are refused now, so kSkip holds for that one call
  // and leaves no lasting mark on the context.
  EXPECT_THROW(open_data_files(ctx, BalanceCheck::kRefuse), CallEnded);
}

// --- confirmation ------------------------------------------------------------

const std::string kIntro =
    "This option:  Clears the Journal Posting Transaction file,\r\nUpdates the Chart of "
    "Accounts,\r\nUpdates CIP/Cash flow file \r\nChanges the processing date, to prepare for a "
    "new month.\r\nCurrent amounts in employee and payee files will be cleared";
const std::string kQuarter = "\r\nQuarter-to-Date payroll WILL BE CLEARED from the employee file.";
const std::string kYear = "\r\nYear-to-Date payroll WILL ALSO BE CLEARED.";
const std::string kPayee = "\r\n Year-to-Date amounts in the PAYEE file WILL ALSO BE CLEARED.";
const std::string kYtdDetail =
    "\r\n YTD DETAIL (from YTD Files -- NOT Chart of Accounts) WILL BE ERASED.\r\nIF you want a "
    "PRINT-out of this information AND have\r\n not done it, EXIT NOW and select the Print YTD "
    "from the MENU.   ";
const std::string kClosing =
    "\r\n HAVE YOU UPDATED THE EMPLOYEE AND PAYEE FILES ?    \r\n Journal Notes (if any) will be "
    "erased.             \r\n Journal posting tracking file will be erased.      ";

// One row for confirmation_text: qtd and ytd are the two switches it returns beside the text, and
// they must agree with the paragraphs shown.
struct ConfirmationCase {
  const char* processing_date;
  bool ytd_detail_erased;
  std::string text;
  bool qtd, ytd;
};

TEST(ConfirmationText, SaysWhatTheCloseWillClear) {
  // The paragraphs keep a fixed order: quarter, year, payees, year-to-date detail. Clearing the
  // year follows the calendar, not the fiscal year, which the function is not given: 120723 clears
  // nothing, 121523 clears quarter and year. The detail paragraph depends on its own argument
  // alone, as 013124 shows.
  const ConfirmationCase cases[] = {
      {"063023", false, kIntro + kQuarter + kClosing, true, false},
      {"060723", false, kIntro + kClosing, false, false},  // a quarter's last month from day 8
      {"060823", false, kIntro + kQuarter + kClosing, true, false},
      {"060523", false, kIntro + kClosing, false, false},
      {"053123", false, kIntro + kClosing, false, false},
      {"093023", true, kIntro + kQuarter + kYtdDetail + kClosing, true, false},
      {"121523", false, kIntro + kQuarter + kYear + kPayee + kClosing, true, true},
      {"123123", true, kIntro + kQuarter + kYear + kPayee + kYtdDetail + kClosing, true, true},
      {"120723", false, kIntro + kClosing, false, false},
      {"013124", true, kIntro + kYtdDetail + kClosing, false, false},
  };
  for (const ConfirmationCase& c : cases) {
    // Names the row's date in a failure, since one test runs through the whole table.
    SCOPED_TRACE(c.processing_date);
    const ConfirmationText shown = confirmation_text(c.processing_date, c.ytd_detail_erased);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.clears_qtd, c.qtd);
    EXPECT_EQ(shown.clears_ytd, c.ytd);
  }
}

TEST(ConfirmationText, TheYtdDetailGoesWithTheFirstPeriodOfTheFiscalYear) {
  struct Case {
    const char* code;
    int new_period_month, first_fiscal_month;
    bool erased;
  };
  // Two conditions must hold: the code is exactly one capital S or A, and the new month equals the
  // first fiscal month. "SA", "s", blank and empty all fail the first; S with month 2 against 1
  // fails the second.
  const Case cases[] = {{"S", 1, 1, true},  {"A", 7, 7, true},  {" ", 1, 1, false},
                        {"s", 1, 1, false}, {"S", 2, 1, false}, {"A", 1, 7, false},
                        {"", 1, 1, false},  {"SA", 1, 1, false}};
  // The code is quoted in the message so that a blank and an empty one can be told apart.
  for (const Case& c : cases) {
    EXPECT_EQ(erases_ytd_detail(c.code, c.new_period_month, c.first_fiscal_month), c.erased)
        << "\"" << c.code << "\" " << c.new_period_month << " " << c.first_fiscal_month;
  }
}

// The screen shows the text under the close title, switches the clearings on and
// returns the text for the clearing questions; the year-to-date warning follows
// the period the date dialogue will propose.
TEST(ConfirmationScreen, ShowsTheTextAndSwitchesTheClearingsOn) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.processing_date = "123023";
  setup.periods = 13;
  setup.ytd_detail_code = "S";
  test::write_client(run.dir, setup);
  run.lib.client_code = "ABC";
  CloseContext ctx(run.platform, run.lib);
  initialise(ctx);
  ASSERT_EQ(ctx.period.new_period_month, 13);  // 28 days on; the dialogue proposes January

  run.op.add({"OK"});
  const std::string text = confirmation_screen(ctx, YtdDetailWarning::kInclude);
  // Month 13 against first month 1 would not erase the detail by erases_ytd_detail, yet the
  // paragraph is expected: the screen has to judge by January, the month that will be proposed.
  const std::string expected = kIntro + kQuarter + kYear + kPayee + kYtdDetail + kClosing;
  ASSERT_EQ(run.op.requests.size(), 1u);
  EXPECT_EQ(run.op.requests[0].text, expected);
  EXPECT_EQ(run.op.requests[0].title, "CLOSE CURRENT PERIOD FOR: ABC");
  EXPECT_EQ(run.op.requests[0].buttons, Buttons::kOkCancel);
  EXPECT_EQ(text, expected);
  // The screen records both switches in ctx.dates, where the later clearing steps can find them.
  EXPECT_TRUE(ctx.dates.clear_qtd);
  EXPECT_TRUE(ctx.dates.clear_ytd);
  EXPECT_EQ(run.lib.trace_label, "screen_display");

  // Each call of the screen uses up one answer. Leaving out the warning drops that paragraph
  // alone.
  run.op.add({"OK"});
  EXPECT_EQ(confirmation_screen(ctx, YtdDetailWarning::kLeaveOut),
            kIntro + kQuarter + kYear + kPayee + kClosing);
}

// The context is otherwise empty: cancelling ends the call by exception and needs no client to be
// loaded.
TEST(ConfirmationScreen, CancelEndsTheCall) {
  test::CloseRun run;
  CloseContext ctx(run.platform, run.lib);
  run.op.add({"Cancel"});
  try {
    confirmation_screen(ctx, YtdDetailWarning::kInclude);
    ADD_FAILURE() << "the close went on";
  } catch (const CallEnded& ended) {
    EXPECT_EQ(outcome_words(ended.outcome), "cancelled confirmation");
  }
}

}  // namespace
}  // namespace tq
