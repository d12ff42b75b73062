// Whole closes through the host program of clients with a chart of accounts and
// adjusting, reversing and recurring journal lines: the ledger files afterwards,
// byte for byte. The expected histories follow the adjustment rule by hand: each
// prior-period adjustment in the periods it belongs to, income of closed years in
// capital from that year's end on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "records/client_record.h"
#include "records/fields.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq::test {
namespace {

struct ClientFiles {
  int periods = 12;
  std::string processing_date, fiscal_year_end_date;
  // Month and day as one number, 1231 for December 31. It has to agree with fiscal_year_end_date,
  // which holds the same day as text with the year.
  std::int16_t fiscal_year_end = 1231;
  // Twenty flags: eight P, eleven blanks and a final P. After a close expect_closed wants the
  // first nineteen blank, and the last as the scenario's w2_flag says.
  std::string report_flags = std::string(8, 'P') + std::string(11, ' ') + "P";
  std::vector<AccountSpec> accounts;
  std::vector<Bytes> extra_index;  // index entries after those of the accounts
  std::vector<LineSpec> lines;
};

// The two dates are parameters and not read from c, so the same function builds the record before
// the close and the expected one after it. Whatever else the close changed in the record would
// then show as a difference.
Bytes client_record1(const ClientFiles& c, const std::string& processing_date,
                     const std::string& year_end_date) {
  Bytes record(client1::kLength, ' ');
  put_text(record, client1::kName, "SCENARIO CLIENT");
  put_text(record, client1::kCarriedText35, "1 HIGH STREET");
  put_text(record, client1::kCarriedText70, "SOMEWHERE");
  put_text(record, client1::kFiscalYearEndDate, year_end_date);
  // Nine bytes that are neither blanks nor ASCII text, so a close that rewrote this area as text
  // would be noticed.
  const std::uint8_t unused[] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88};
  put_field_bytes(record, client1::kUnused111, unused);
  put_text(record, client1::kProcessingDate, processing_date);
  put_i16(record, client1::kFiscalYearEnd, c.fiscal_year_end);
  put_text(record, client1::kFirstIncomeAccount, "4000");
  put_text(record, client1::kCarriedAccount134, "9999");
  return record;
}

Bytes client_record2(const ClientFiles& c) {
  Bytes record(client2::kLength, ' ');
  put_text(record, client2::kCapitalAccount, "3000");
  put_byte(record, client2::kPeriodsPerYear, static_cast<std::uint8_t>(c.periods));
  return record;
}

// The directory is chosen by code, which lets the demo scenario use DEMO where the others use ABC.
// The current amounts in c.accounts are not derived from c.lines, so a scenario has to keep them
// consistent by hand.
void write_client(const TempDir& dir, const std::string& code, const ClientFiles& c) {
  const std::string at = code + "/";
  dir.write(at + "CLIENT", join({client_record1(c, c.processing_date, c.fiscal_year_end_date),
                                 client_record2(c)}));
  std::vector<Bytes> records, index;
  for (std::size_t i = 0; i < c.accounts.size(); ++i) {
    records.push_back(account_record(c.accounts[i], c.periods));
    index.push_back(index_record(c.accounts[i].number, static_cast<std::int16_t>(i + 1)));
  }
  index.insert(index.end(), c.extra_index.begin(), c.extra_index.end());
  dir.write(at + "GLCOA", join(records));
  dir.write(at + "COA.NDX", join(index));
  std::vector<Bytes> lines;
  double balance = 0;
  for (const LineSpec& line : c.lines) {
    lines.push_back(journal_record(line));
    // In the scenarios the lines add up to zero, and so do the carried ones. That is why
    // expect_closed can ask for a balance of 0.
    balance += line.amount;
  }
  dir.write(at + "GLTRAN", join(lines));
  dir.write(at + "GLTRAN.CTL",
            control_record(static_cast<std::int16_t>(c.lines.size()), balance, c.report_flags, 3));
}

struct Expected {
  // History entry 1 is the period just closed and later entries go back in time. The current
  // amounts hold the carried lines already posted for the new period: a reversal of -100 appears
  // as credits of -100.
  std::vector<AccountSpec> accounts;  // as after the close (current amounts: carried postings)
  std::vector<LineSpec> carried;
  std::string processing_date, fiscal_year_end_date;
  char w2_flag = ' ';
};

// Runs the close through the host with the operator accepting every screen and the
// proposed date; returns the transcript's "op title" steps.
std::vector<std::string> run_close(const TempDir& dir, const std::string& code) {
  // Both names extend the directory's own path, so the files lie beside it and not among the
  // client's files. They are therefore removed by hand below.
  const std::string script = dir.path() + ".script", transcript = dir.path() + ".jsonl";
  // One OK for each of the four screens in kCompleted: three messages and the date input. The
  // temporary stream is destroyed at the end of this statement, so the script is fully written
  // before the host starts.
  std::ofstream(script, std::ios::binary) << "OK\nOK\nOK\nOK\n";
  // The single quotes also keep an empty code as an argument of its own, which the demo scenario
  // needs.
  const std::string command = "'" + std::string(TQ_BINARY_DIR) + "/tqhost' -C '" + dir.path() +
                              "' --script '" + script + "' --transcript '" + transcript +
                              "' close '" + code + "' </dev/null >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  // A non-fatal check, so after a failed run the transcript is still read and both files are still
  // removed.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
  std::vector<std::string> steps;
  std::ifstream in(transcript);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const auto object = nlohmann::json::parse(line);
    // A step without a title falls back to its call, which is how the last one becomes "return
    // CLOSEMO". With neither, the operation is followed by a blank alone.
    steps.push_back(object.at("op").get<std::string>() + " " +
                    object.value("title", object.value("call", "")));
  }
  std::remove(script.c_str());
  std::remove(transcript.c_str());
  return steps;
}

// Expected files come from the same encoders as the input, so the comparison also covers bytes the
// close should merely carry, such as the prior-year pattern.
void expect_closed(const TempDir& dir, const ClientFiles& before, const Expected& after) {
  const std::string at = "ABC/";
  std::vector<Bytes> records;
  for (const AccountSpec& account : after.accounts) {
    records.push_back(account_record(account, before.periods));
  }
  EXPECT_EQ(dir.read(at + "GLCOA"), join(records)) << "chart of accounts";
  // The old journal's records past the carried ones stay, uncounted.
  Bytes journal = dir.read(at + "GLTRAN");
  // The journal keeps its length: 15 lines stay 810 bytes even when 4 are carried. The copy below
  // writes into this buffer, so a wrong size has to end the function first.
  ASSERT_EQ(journal.size(), before.lines.size() * 54);
  for (std::size_t i = 0; i < after.carried.size(); ++i) {
    const Bytes line = journal_record(after.carried[i]);
    std::copy(line.begin(), line.end(), journal.begin() + static_cast<std::ptrdiff_t>(i * 54));
  }
  EXPECT_EQ(dir.read(at + "GLTRAN"), journal) << "journal";
  // The count drops to the carried lines, which is what puts the older records behind them out of
  // use. The last value, 3, must come through unchanged from write_client.
  EXPECT_EQ(dir.read(at + "GLTRAN.CTL"),
            control_record(static_cast<std::int16_t>(after.carried.size()), 0,
                           std::string(19, ' ') + after.w2_flag, 3));
  EXPECT_EQ(dir.read(at + "CLIENT"),
            join({client_record1(before, after.processing_date, after.fiscal_year_end_date),
                  client_record2(before)}));
}

const std::vector<std::string> kCompleted = {"message CLOSE CURRENT PERIOD FOR: ABC",
                                             "message Report Status", "input NEW Processing Date",
                                             "message Period-end Close", "return CLOSEMO"};

// 12 periods, closing June: adjustments of this year and last, the capital account's
// own adjustment, a pair netting to zero, reversing and recurring lines.
ClientFiles twelve_period_mid_year() {
  ClientFiles c;
  c.processing_date = "063023";
  c.fiscal_year_end_date = "123123";
  // The amounts agree with the lines below. For 1000 the adjustments are 100 - 8 - 40 = 52, the
  // debits 120 and the credits the recurring -25. Account 1100 shows no adjustment at all, as its
  // +50 and -50 cancel, yet its history still has to change for April.
  c.accounts = {
      {.number = "1000",
       .history = runs({{5000, 13}}),
       .debits = 120,
       .credits = -25,
       .adjustments = 52},
      {.number = "1100", .history = runs({{1000, 13}})},
      {.number = "1500", .history = runs({{77, 13}}), .debits = 9, .type_codes = "X"},
      {.number = "2000", .history = runs({{-2000, 13}}), .credits = -100},
      {.number = "3000", .history = runs({{-4000, 13}}), .credits = -20, .adjustments = -100},
      {.number = "4000", .history = runs({{-1600, 13}}), .credits = -100, .adjustments = 48},
      {.number = "5000", .history = runs({{600, 13}}), .debits = 125},
  };
  // An index entry that points to record 0. read_coa throws for that number, so the close has to
  // get past this entry without reading it.
  c.extra_index = {index_record("1234", 0)};
  // The lowercase padj near the end must count like the others: without its 40, account 4000 would
  // miss the change from February on.
  c.lines = {{"GJ", "063023", "1000", 120},
             {"GJ", "063023", "3000", -20},
             {"GJ", "063023", "4000", -100},
             {"PADJ", "041523", "3000", -100},
             {"PADJ", "041523", "1000", 100},
             {"PADJ", "103122", "4000", 8},
             {"PADJ", "103122", "1000", -8},
             {"PADJ", "041523", "1100", 50},
             {"PADJ", "051523", "1100", -50},
             {"REVJ", "063023", "5000", 100, "AC1", "ACCRUAL"},
             {"REVJ", "063023", "2000", -100, "AC1", "ACCRUAL"},
             {"RECJ", "062523", "5000", 25, "RENT", "MONTHLY RENT"},
             {"RECJ", "062523", "1000", -25, "RENT", "MONTHLY RENT"},
             {"padj", "021523", "4000", 40},
             {"PADJ", "021523", "1000", -40}};
  return c;
}

TEST(LedgerHostScenario, TwelvePeriodsMidYear) {
  TempDir dir;
  const ClientFiles c = twelve_period_mid_year();
  write_client(dir, "ABC", c);
  // The steps are checked first, and fatally, because comparing files after an unfinished close
  // would say little.
  ASSERT_EQ(run_close(dir, "ABC"), kCompleted);

  Expected e;
  e.processing_date = "073123";
  e.fiscal_year_end_date = "123123";
  // Entry 1 is June, entry 2 May, entry 7 last December and entry 13 last June. For 1000, entry 1
  // is 5000 + 120 - 25 + 52 = 5147. May and April hold 5000 + 100 - 40 - 8 = 5052, March and
  // February lose the 100 and give 4952, January back to October keep the -8 alone and give 4992.
  // Account 1500 is not R-marked, so it stays as it was, its debit of 9 included.
  e.accounts = {
      // +100 in April, -40 in February, -8 last October; the period's 95 on top.
      {.number = "1000",
       .history = runs({{5147, 1}, {5052, 2}, {4952, 2}, {4992, 4}, {5000, 4}}),
       .credits = -25},
      {.number = "1100", .history = runs({{1000, 2}, {1050, 1}, {1000, 10}})},
      c.accounts[2],
      {.number = "2000", .history = runs({{-2100, 1}, {-2000, 12}}), .debits = 100},
      // Its own -100 from April on, last year's income +8 from December on, the
      // period's -20 in entry 1 only.
      {.number = "3000", .history = runs({{-4112, 1}, {-4092, 2}, {-3992, 4}, {-4000, 6}})},
      // +40 in this year's entries from February; +8 in last year's from October.
      {.number = "4000",
       .history = runs({{-1660, 1}, {-1560, 4}, {-1600, 1}, {-1592, 3}, {-1600, 4}})},
      {.number = "5000", .history = runs({{725, 1}, {600, 12}}), .debits = 25, .credits = -100},
  };
  // Reversing lines come back as REVX with the sign turned, recurring ones with code and amount
  // unchanged. The journal list passes over REVX, so the next close does not reverse them again.
  e.carried = {{"REVX", "070123", "5000", -100, "AC1", "ACCRUAL"},
               {"REVX", "070123", "2000", 100, "AC1", "ACCRUAL"},
               {"RECJ", "070123", "5000", 25, "RENT", "MONTHLY RENT"},
               {"RECJ", "070123", "1000", -25, "RENT", "MONTHLY RENT"}};
  expect_closed(dir, c, e);
  // Seven accounts and the entry for record 0 make eight entries of eight bytes, so the entry is
  // neither dropped nor added to.
  EXPECT_EQ(dir.read("ABC/COA.NDX").size(), 8u * 8);
}

TEST(LedgerHostScenario, TwelvePeriodsYearEnd) {
  TempDir dir;
  ClientFiles c;
  c.processing_date = "123123";
  c.fiscal_year_end_date = "123123";
  // Account 4000's adjustment of -30 belongs to last December, a year already closed. It therefore
  // has to reach capital as well as the account's own oldest entry.
  c.accounts = {
      {.number = "1000",
       .history = runs({{1000, 13}}),
       .debits = 140,
       .credits = -25,
       .adjustments = 50},
      {.number = "2000", .history = runs({{-300, 13}}), .credits = -110},
      {.number = "3000", .history = runs({{-500, 13}}), .credits = -10},
      {.number = "4000", .history = runs({{-400, 13}}), .credits = -100, .adjustments = -30},
      {.number = "5000", .history = runs({{200, 13}}), .debits = 85},
  };
  c.lines = {{"PADJ", "101523", "1000", 50},  {"GJ", "123123", "2000", -50},
             {"PADJ", "121522", "4000", -30}, {"GJ", "123123", "1000", 30},
             {"GJ", "123123", "4000", -100},  {"GJ", "123123", "1000", 100},
             {"GJ", "123123", "3000", -10},   {"GJ", "123123", "1000", 10},
             {"REVJ", "123123", "5000", 60},  {"REVJ", "123123", "2000", -60},
             {"RECJ", "122023", "5000", 25},  {"RECJ", "122023", "1000", -25}};
  write_client(dir, "ABC", c);
  ASSERT_EQ(run_close(dir, "ABC"), kCompleted);

  Expected e;
  e.processing_date = "013124";
  e.fiscal_year_end_date = "123124";
  e.w2_flag = 'P';
  // Balance sheet before the year-end close: 1165 - 410 - 510 - 30 = 215, the year's
  // profit (income -500, expenses 285); capital takes it: -540 - 215.
  e.accounts = {
      {.number = "1000", .history = runs({{1165, 1}, {1050, 2}, {1000, 10}}), .credits = -25},
      {.number = "2000", .history = runs({{-410, 1}, {-300, 12}}), .debits = 60},
      {.number = "3000", .history = runs({{-755, 1}, {-530, 12}})},
      {.number = "4000", .history = runs({{-500, 1}, {-400, 11}, {-430, 1}})},
      {.number = "5000", .history = runs({{285, 1}, {200, 12}}), .debits = 25, .credits = -60},
  };
  e.carried = {{"REVX", "010123", "5000", -60},
               {"REVX", "010123", "2000", 60},
               {"RECJ", "010123", "5000", 25},
               {"RECJ", "010123", "1000", -25}};
  expect_closed(dir, c, e);
}

TEST(LedgerHostScenario, ThirteenPeriodsMidYear) {
  TempDir dir;
  ClientFiles c;
  c.periods = 13;
  c.processing_date = "052023";  // period 5 of the year ending 123123
  c.fiscal_year_end_date = "123123";
  c.accounts = {
      {.number = "1000", .history = runs({{100, 14}}), .credits = -10, .adjustments = 7},
      {.number = "1100", .history = runs({{50, 14}}), .credits = -24},
      {.number = "2000", .history = runs({{-80, 14}}), .credits = -30},
      {.number = "3000"},
      {.number = "4000", .history = runs({{-60, 14}}), .adjustments = 17},
      {.number = "5000", .history = runs({{20, 14}}), .debits = 40},
  };
  // Account 4000's adjustment of 17 is split by year: 12 belongs to this year and 5 to the last.
  // The GJ lines on 1100 offset the adjustments so that the journal sums to zero.
  c.lines = {
      {"PADJ", "042022", "1000", 7},  // 14 periods back: older than the history
      {"GJ", "052023", "1100", -7},    {"PADJ", "012823", "4000", 12},  // period 1, this year
      {"GJ", "052023", "1100", -12},   {"PADJ", "120122", "4000", 5},   // period 12 of last year
      {"GJ", "052023", "1100", -5},    {"REVJ", "052023", "5000", 30},
      {"REVJ", "052023", "2000", -30}, {"RECJ", "051523", "5000", 10},
      {"RECJ", "051523", "1000", -10}};
  write_client(dir, "ABC", c);
  ASSERT_EQ(run_close(dir, "ABC"), kCompleted);

  Expected e;
  e.processing_date = "061723";
  e.fiscal_year_end_date = "123123";
  // Fourteen entries: 1 to 5 are this year's periods 5 to 1, entry 6 is last year's period 13 and
  // entry 7 its period 12. The 12 reaches entries 1 to 5 of account 4000, -60 + 12 = -48, and the
  // 5 reaches entries 6 and 7, -55. Capital takes that 5 from entry 6 on to entry 1. The 7 on
  // account 1000 is older than the whole history, so every entry has it: 107, and 100 - 10 + 7 =
  // 97 in entry 1.
  e.accounts = {
      {.number = "1000", .history = runs({{97, 1}, {107, 13}}), .credits = -10},
      {.number = "1100", .history = runs({{26, 1}, {50, 13}})},
      {.number = "2000", .history = runs({{-110, 1}, {-80, 13}}), .debits = 30},
      {.number = "3000", .history = runs({{5, 6}, {0, 8}})},
      {.number = "4000", .history = runs({{-48, 5}, {-55, 2}, {-60, 7}})},
      {.number = "5000", .history = runs({{60, 1}, {20, 13}}), .debits = 10, .credits = -30},
  };
  e.carried = {{"REVX", "060123", "5000", -30},
               {"REVX", "060123", "2000", 30},
               {"RECJ", "060123", "5000", 10},
               {"RECJ", "060123", "1000", -10}};
  expect_closed(dir, c, e);
}

TEST(LedgerHostScenario, ThirteenPeriodsYearEnd) {
  TempDir dir;
  ClientFiles c;
  c.periods = 13;
  c.processing_date = "123123";
  c.fiscal_year_end_date = "123123";
  c.accounts = {
      {.number = "1000", .history = runs({{100, 14}}), .credits = -15, .adjustments = 7},
      {.number = "1100", .credits = -19},
      {.number = "2000", .credits = -40},
      {.number = "3000"},
      {.number = "4000", .history = runs({{100, 14}}), .adjustments = 12},
      {.number = "5000", .debits = 55},
  };
  // Three adjustments of 1, 2 and 4 on one account: each sum of them is different, so an entry
  // shows which ones it received.
  c.lines = {{"PADJ", "120123", "1000", 1},   // the period before
             {"PADJ", "123022", "1000", 2},   // last year's period 13
             {"PADJ", "120122", "1000", 4},   // older than the history
             {"PADJ", "012823", "4000", 12},  // this year's period 1
             {"GJ", "123123", "1100", -19},   {"REVJ", "122023", "5000", 40},
             {"REVJ", "122023", "2000", -40}, {"RECJ", "121523", "5000", 15},
             {"RECJ", "121523", "1000", -15}};
  write_client(dir, "ABC", c);
  ASSERT_EQ(run_close(dir, "ABC"), kCompleted);

  Expected e;
  e.processing_date = "012924";
  e.fiscal_year_end_date = "123124";
  e.w2_flag = 'P';
  // Entry 2 of account 1000 is period 12 and has all three, 107. Entry 3 is period 11, before the
  // 1, so from there to entry 14, last year's period 13, it is 106. Capital takes -33 from the
  // balance sheet accounts. The income accounts end at 112 + 55 = 167, so a profit computed from
  // them would give another figure.
  e.accounts = {
      {.number = "1000", .history = runs({{92, 1}, {107, 1}, {106, 12}}), .credits = -15},
      {.number = "1100", .history = runs({{-19, 1}, {0, 13}})},
      {.number = "2000", .history = runs({{-40, 1}, {0, 13}}), .debits = 40},
      {.number = "3000", .history = runs({{-33, 1}, {0, 13}})},  // 92 - 19 - 40 closed
      {.number = "4000", .history = runs({{112, 13}, {100, 1}})},
      {.number = "5000", .history = runs({{55, 1}, {0, 13}}), .debits = 15, .credits = -40},
  };
  e.carried = {{"REVX", "010123", "5000", -40},
               {"REVX", "010123", "2000", 40},
               {"RECJ", "010123", "5000", 15},
               {"RECJ", "010123", "1000", -15}};
  expect_closed(dir, c, e);
}

TEST(LedgerHostScenario, DemoModeLeavesEveryLedgerFileUnchanged) {
  TempDir dir;
  const ClientFiles c = twelve_period_mid_year();
  write_client(dir, "DEMO", c);
  const char* files[] = {"CLIENT", "GLCOA", "COA.NDX", "GLTRAN", "GLTRAN.CTL"};
  std::vector<Bytes> before;
  for (const char* name : files) before.push_back(dir.read(std::string("DEMO/") + name));
  // The empty code makes the host work on the DEMO directory, the one compared below.
  const auto steps = run_close(dir, "");
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), "return CLOSEMO");
  // The demo run still reaches the final screen, so unchanged files cannot be put down to a close
  // that stopped early.
  EXPECT_EQ(steps[steps.size() - 2], "message Period-end Close");
  for (std::size_t i = 0; i < std::size(files); ++i) {
    EXPECT_EQ(dir.read(std::string("DEMO/") + files[i]), before[i]) << files[i];
  }
}

}  // namespace
}  // namespace tq::test
