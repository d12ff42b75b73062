// The record tool: the dump of every record kind of the demonstration client is
// pinned, damaged files dump with marks, and the comparison shows changed fields.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "records/account_record.h"
#include "records/client_record.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/packed_amount.h"
#include "tests/support/temp_dir.h"
#include "tqdata/client_builder.h"
#include "tqdata/client_source.h"
#include "tqdata/close_report.h"
#include "tqdata/period_ends.h"
#include "tqdata/record_compare.h"
#include "tqdata/record_dump.h"

namespace fs = std::filesystem;

namespace tq::data {
namespace {

// Both prefixes end in a slash, so a file name can be appended directly, as in kSamples +
// "DEMO.client". The std::string around the macro is what lets + join it to the literal.
const std::string kSamples = std::string(TQ_SOURCE_DIR) + "/samples/";
const std::string kExpected = std::string(TQ_SOURCE_DIR) + "/tests/tqdata/expected/";

// A file that cannot be opened reads as an empty string, not an error, so a pin that does not
// exist yet fails the comparison against any dump that has text. Binary mode keeps line endings as
// stored, which the exact comparison needs.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares with the pinned text; TQ_UPDATE_EXPECTED=1 rewrites it instead.
void expect_pinned(const std::string& name, const std::string& actual) {
  const std::string path = kExpected + name;
  // Only the presence of the variable is tested, so any value, even 0, switches to rewriting. In
  // that mode nothing is compared, so read the changed files under expected/ before keeping them.
  if (std::getenv("TQ_UPDATE_EXPECTED") != nullptr) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the function returns.
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  // EXPECT, not ASSERT, so a caller that loops over several dumps goes on and reports each one
  // that differs in a single run.
  EXPECT_EQ(read_file(path), actual) << "dump of " << name << " differs from " << path;
}

TEST(SampleSources, EveryBundledClientBuildsAndBalances) {
  for (const auto& entry : fs::directory_iterator(kSamples)) {
    // The samples directory holds other files too, such as the script used for the close tests;
    // only client sources can be parsed here.
    if (entry.path().extension() != ".client") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const ClientSource client = read_client_source(entry.path().string());
    double journal = 0, history = 0, current = 0;
    for (const auto& row : client.journal) journal += row.amount;
    for (const auto& row : client.accounts) {
      // Only accounts with an R among their type codes count towards the two balance checks; the
      // others are left out of both sums.
      if (row.type_codes.find('R') == std::string::npos) continue;
      // The front of the history is the latest balance. An account without history counts as zero
      // instead of reading the front of an empty list.
      history += row.history.empty() ? 0 : row.history.front();
      // Credits and adjustments are added, not subtracted, so the total relies on the signs the
      // source gives them.
      current += row.debits + row.credits + row.adjustments;
    }
    // The sums are doubles and gather small binary rounding errors, so they are held to a tenth of
    // a cent: loose enough for rounding, tight enough that a difference of one cent fails.
    EXPECT_NEAR(journal, 0, 0.001);
    EXPECT_NEAR(history, 0, 0.001) << "latest balances do not sum to zero";
    EXPECT_NEAR(current, 0, 0.001) << "period amounts do not sum to zero";
    test::TempDir dir;
    EXPECT_NO_THROW(build_client(client, dir.path()));
  }
}

TEST(RecordDump, OneDumpPerRecordKindIsPinned) {
  test::TempDir dir;
  // build_client returns the path of the client's own directory inside the office directory, so
  // record files are reached by appending their names.
  const std::string client = build_client(read_client_source(kSamples + "DEMO.client"), dir.path());
  for (const char* name : {"CLIENT", "GLTRAN.CTL", "GLTRAN", "COA.NDX", "GLCOA", "TQCIP",
                           "EMPLOYEE.FIL", "PAYEE.FIL"}) {
    // The pin's name is the whole file name plus .txt, so GLTRAN and GLTRAN.CTL get separate pins,
    // GLTRAN.txt and GLTRAN.CTL.txt.
    expect_pinned(std::string(name) + ".txt", dump_path(client + "/" + name));
  }
}

TEST(RecordDump, DamagedFilesDumpWithMarks) {
  test::TempDir dir;
  const std::string client =
      build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  // Chart of accounts cut inside its last record (12 whole records remain); index entries with
  // record number 0, a negative one and one past the end; a hundredths byte above 99.
  fs::resize_file(client + "/GLCOA", account::kLength * 12 + 100);
  auto index = dir.read("MAPLE/COA.NDX");
  // Gives a writable view of the nth index entry, counted from 0. The view points into the index
  // vector, so the puts below change the vector in memory, and the file changes only when it is
  // written back. Entry 0 stays sound.
  const auto entry = [&](std::size_t n) {
    return std::span(index).subspan(index_entry::kLength * n, index_entry::kLength);
  };
  put_i16(entry(1), index_entry::kRecordNumber, 0);
  put_i16(entry(2), index_entry::kRecordNumber, -4);
  // The cut chart has 12 whole records, so 40 points past its end. A number that is still inside
  // the file would not raise the mark.
  put_i16(entry(3), index_entry::kRecordNumber, 40);
  dir.write("MAPLE/COA.NDX", index);
  // Read after the cut, so writing it back keeps the short length and the partial last record.
  auto accounts = dir.read("MAPLE/GLCOA");
  // The fifth byte of a packed amount holds the hundredths. With 27,000 in the whole part, 150
  // hundredths still count as 1.50, so the dump shows 27,001.50 and adds an exclamation mark
  // because the byte is above 99.
  accounts[account::kHistory.offset + 4] = 150;  // account 1000, history 1
  dir.write("MAPLE/GLCOA", accounts);
  // A client file of 10 bytes and a control record counting more entries than exist.
  dir.write("MAPLE/CLIENT", std::vector<std::uint8_t>(10, 'A'));
  auto control = dir.read("MAPLE/GLTRAN.CTL");
  // The journal still has its 22 entries, so a count of 30 claims eight more than the file can
  // hold.
  put_i16(control, control::kEntryCount, 30);
  dir.write("MAPLE/GLTRAN.CTL", control);

  // The whole client directory is dumped at once, so the checks below also show that damage in one
  // file does not stop the dump of the others.
  const Dump damaged = tq::data::dump(client, {});
  EXPECT_TRUE(damaged.damaged);
  const std::string& dump = damaged.output;
  // The cut left 12 * 213 + 100 bytes, so the thirteenth record has 100 of its 213 bytes.
  EXPECT_NE(dump.find("[short record: 100 of 213 bytes]"), std::string::npos);
  EXPECT_NE(dump.find("[no record (entry not in use)]"), std::string::npos);
  EXPECT_NE(dump.find("[negative record number]"), std::string::npos);
  EXPECT_NE(dump.find("[points past the end of GLCOA (12 records)]"), std::string::npos);
  EXPECT_NE(dump.find("27,001.50!"), std::string::npos);
  EXPECT_NE(dump.find("short file: 10 of 302 bytes"), std::string::npos);
  EXPECT_NE(dump.find("counts 30 valid entries; the file holds only 22"), std::string::npos);
}

// A processing date or fiscal year-end the close refuses to close from is damage
// to the dump as well, by the same rules; sound ones are not.
TEST(RecordDump, ClientDatesTheCloseRefusesAreMarked) {
  struct Case {
    const char* processing_date;
    std::int16_t fiscal_year_end;
    bool no_date, no_month;
  };
  // The year-end is month times 100 plus day, so 1231 gives month 12 and 630 month 6, while 2000
  // gives month 20 and 5 gives month 0. Among the dates, 022927 fails because 2027 has no February
  // 29, and 133026 because there is no month 13. The last case has both faults and must show both
  // marks.
  for (const Case& c : {Case{"043026", 1231, false, false}, Case{"      ", 1231, true, false},
                        Case{"022927", 630, true, false}, Case{"043026", 2000, false, true},
                        Case{"043026", 5, false, true}, Case{"133026", -1, true, true}}) {
    SCOPED_TRACE(std::string(c.processing_date) + " " + std::to_string(c.fiscal_year_end));
    test::TempDir dir;
    const std::string client =
        build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
    // The values are put into the built record, not into the source text, so neither the source
    // parser nor the builder gets to judge them first.
    auto record = dir.read("MAPLE/CLIENT");
    put_text(record, client1::kProcessingDate, c.processing_date);
    put_i16(record, client1::kFiscalYearEnd, c.fiscal_year_end);
    dir.write("MAPLE/CLIENT", record);

    const Dump dumped = tq::data::dump(client + "/CLIENT", {});
    // Only CLIENT is dumped, so the damage flag can come from this file alone. Comparing with the
    // expected value checks both ways: bad values are marked and sound ones are not.
    EXPECT_EQ(dumped.damaged, c.no_date || c.no_month);
    EXPECT_EQ(dumped.output.find("processing date is no date") != std::string::npos, c.no_date);
    EXPECT_EQ(dumped.output.find("fiscal year-end names no month") != std::string::npos,
              c.no_month);
  }
}

// The report flags as the positions printed; other characters mean not printed
// and are named, a fresh control record of zeros in one phrase.
TEST(RecordDump, ReportFlagsByPosition) {
  // The flags are a std::string because the cases hold 25 positions that may be zero bytes; a
  // plain C string would end at the first of them.
  struct Case {
    std::string flags;
    const char* shown;
  };
  // Positions count from 1, so "P P" means reports 1 and 3. A blank is simply not printed and is
  // not named. In the last case the X at 2 and the byte 1 at 4 are listed as other characters, and
  // the unprintable one is shown in hex.
  const Case cases[] = {
      {"P P" + std::string(22, ' '), "printed reports  1 3\n"},
      {std::string(25, '\0'), "printed reports  (none) (every position holds \\x00)\n"},
      {"PXP\x01" + std::string(21, ' '),
       "printed reports  1 3 (not printed, other characters at 2: X, 4: \\x01)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    test::TempDir dir;
    std::vector<std::uint8_t> record(control::kLength, 0);
    put_text(record, control::kReportFlags, c.flags);
    // The file stands alone, with no client directory around it; its name is enough for the dump
    // to treat it as a control record.
    dir.write("GLTRAN.CTL", record);
    EXPECT_NE(dump_path(dir.at("GLTRAN.CTL")).find(c.shown), std::string::npos);
  }
}

TEST(RecordDump, EmptyAndUnknownFiles) {
  test::TempDir dir;
  // An empty chart is still recognised by its name and gets its heading with zero records.
  dir.write("X/GLCOA", {});
  dir.write_text("X/notes.txt", "hello");
  const std::string dump = dump_path(dir.at("X"));
  EXPECT_NE(dump.find("== GLCOA (chart of accounts, 0 bytes, 0 records)\n(no records)"),
            std::string::npos);
  // The text has no newline at its end, yet it counts as one line and the dump ends that line
  // itself.
  EXPECT_NE(dump.find("== notes.txt (text file, 5 bytes, 1 line)\nhello\n"), std::string::npos);
}

TEST(RecordCompare, ShowsOnlyChangedFields) {
  test::TempDir dir;
  const auto source = read_client_source(kSamples + "CEDAR.client");
  build_client(source, dir.at("before"));
  // Both trees come from the same parsed source, so the three edits below are the only differences
  // the comparison can find.
  build_client(source, dir.at("after"));
  auto accounts = dir.read("after/CEDAR/GLCOA");
  // Account 1000, history entry 1 alone.
  put_amounts(accounts, PackedField{account::kHistory.offset, 1}, std::array{15500.25});
  dir.write("after/CEDAR/GLCOA", accounts);
  dir.write_text("after/CEDAR/arinvi.fil", "");
  fs::remove(dir.at("after/CEDAR/GLTRAN"));

  // The expected text is compared whole, so an unchanged file or field that slipped in would fail
  // too. arinvi.fil comes before GLCOA because names are ordered without regard to case; byte
  // order would put the capitals first. The chart's 1917 bytes are nine records of 213.
  const std::string changes = compare_directories(dir.at("before/CEDAR"), dir.at("after/CEDAR"));
  EXPECT_EQ(changes,
            "arinvi.fil: new file\n"
            "GLCOA (chart of accounts): 1917 -> 1917 bytes\n"
            "rec  key   field                 before      after\n"
            "---  ----  -----------------  ---------  ---------\n"
            "  1  1000  balance history 1  15,200.00  15,500.25\n"
            "GLTRAN: removed\n");
  EXPECT_EQ(compare_directories(dir.at("before/CEDAR"), dir.at("before/CEDAR")), "no changes\n");

  // The summary names new and removed files together and text files by their lines.
  dir.write_text("before/clientpaths", "CEDAR\r\nMAPLE\r\n");
  // Each line is five letters plus two line-end bytes, so both files are 14 bytes long and the
  // change can only be seen in the content. The shared CEDAR line is not listed.
  dir.write_text("after/clientpaths", "CEDAR\r\nHARBR\r\n");
  // Compared one level higher than before, so the client's files now carry the CEDAR/ prefix.
  const Comparison summary = compare(dir.at("before"), dir.at("after"), {});
  EXPECT_NE(summary.output.find("CEDAR/new files: arinvi.fil\nCEDAR/removed files: GLTRAN\n"),
            std::string::npos)
      << summary.output;
  EXPECT_NE(summary.output.find("clientpaths: changed, 14 -> 14 bytes\n  - MAPLE\n  + HARBR\n"),
            std::string::npos)
      << summary.output;
}

TEST(SampleSources, ErrorsNameTheLine) {
  // The inner catch checks the message and throws again, so the outer macro can check the type as
  // well. Parsing that succeeds fails the test, because nothing is thrown.
  EXPECT_THROW(
      {
        try {
          parse_client_source("[client]\ncode: X\n[accounts]\n1000 | Cash | R | abc\n", "x.client");
        } catch (const SourceError& e) {
          EXPECT_STREQ(e.what(), "x.client:4: not an amount: \"abc\"");
          throw;
        }
      },
      SourceError);
  EXPECT_THROW(parse_client_source("[client]\nname: no code\n", "y.client"), SourceError);
}

// A misspelt setting or section would leave a field blank in the built client.
TEST(SampleSources, UnknownNamesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"[client]\ncode: X\nprocesing date: 123126\n",
       "x.client:3: unknown setting \"procesing date\" in [client]"},
      {"[client]\ncode: X\n[acounts]\n", "x.client:3: unknown section [acounts]"},
      {"[client]\ncode: X\n[control]\nprocessing date: 123126\n",
       "x.client:4: unknown setting \"processing date\" in [control]"},
      {"[client]\ncode: X\ncode: Y\n", "x.client:3: setting \"code\" given twice"},
      {"[client]\ncode: X\n[journal]\nRECJ | 010126 | R | d | 1000 | 1 | extra\n",
       "x.client:4: a journal row has 6 to 6 columns separated by '|', this one has 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_client_source(c.text, "x.client");
      // Reached only when the parser threw nothing. It is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      // Only the start of the message is compared, up to the length of the expected text, so the
      // parser may add more after it.
      EXPECT_EQ(std::string(e.what()).substr(0, std::strlen(c.message)), c.message);
    }
  }
}

TEST(PeriodEnds, HistoryEntriesAreDatedAsTheCloseCountsPeriods) {
  struct Case {
    ClientCalendar calendar;
    int back;
    const char* end;
  };
  // The number is how many periods to go back, with 0 the period ending on the processing date.
  // With 12 periods, 06/30/26 less 13 gives 05/31/25. With 13, periods end every 28 days from
  // January 1: April 22 is day 112, or 4 * 28, so going back 4 reaches December 31. The last
  // period takes the rest of the year, so one further back is day 336, December 2, 29 days
  // earlier.
  const Case cases[] = {
      {{"123126", "1231", 12}, 1, "11/30/26"},
      {{"123126", "1231", 12}, 12, "12/31/25"},
      {{"033124", "1231", 12}, 1, "02/29/24"},  // leap February
      {{"063026", "0630", 12}, 13, "05/31/25"},
      // 28-day periods ending December 31: the fourth ends April 22.
      {{"042226", "1231", 13}, 0, "04/22/26"},
      {{"042226", "1231", 13}, 1, "03/25/26"},
      {{"042226", "1231", 13}, 4, "12/31/25"},
      {{"042226", "1231", 13}, 5, "12/02/25"},
      {{"041526", "1231", 13}, 1, ""},  // no period ends April 15
      {{"AB1526", "1231", 12}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calendar.processing_date + " back " + std::to_string(c.back));
    // A processing date that ends no period, or is no date, gives an empty string, not an error.
    // April 15 is day 105, which 28 does not divide.
    EXPECT_EQ(period_end(c.calendar, c.back), c.end);
  }
}

TEST(RecordDump, SelectorsAndJsonShowTheSameFields) {
  test::TempDir dir;
  const std::string client = build_client(read_client_source(kSamples + "DEMO.client"), dir.path());
  DumpOptions options;
  options.select.accounts = {"6200"};
  const Dump text = dump(client, options);
  EXPECT_FALSE(text.damaged);
  // The account's record, its index entry and its two journal lines, nothing else.
  EXPECT_NE(text.output.find("== COA.NDX"), std::string::npos);
  EXPECT_NE(text.output.find(" 13  6200    Utilities"), std::string::npos);
  // Account 1000 exists in neither the chart, the index nor the journal part of the output, which
  // shows that the selector reached all of them.
  EXPECT_EQ(text.output.find("1000"), std::string::npos);
  // CLIENT has no account records, so choosing an account leaves the whole file out, heading
  // included.
  EXPECT_EQ(text.output.find("== CLIENT"), std::string::npos);

  options.json = true;
  const Json json = Json::parse(dump(client, options).output);
  // ASSERT, because the lines below use files 1 and 2 of the list and must not run if it is
  // shorter.
  ASSERT_EQ(json["files"].size(), 3u);
  const Json& chart = json["files"][1];
  EXPECT_EQ(chart["file"], "GLCOA");
  // Headings line up with the history entries by position: entry 0, the 4730.0 checked below, is
  // the balance at 11/30/26.
  EXPECT_EQ(chart["headings"]["balance history"][0], "11/30/26");
  const Json& utilities = chart["records"][0];
  EXPECT_EQ(utilities["number"], "6200");
  EXPECT_EQ(utilities["period debits"], 550.0);
  EXPECT_EQ(utilities["balance history"].size(), 14u);
  EXPECT_EQ(utilities["balance history"][0], 4730.0);
  EXPECT_EQ(json["files"][2]["records"].size(), 2u);  // GLTRAN: the bill and the accrual

  // The empty braces are a selector that selects nothing in particular, so the whole file is
  // dumped, and true asks for JSON.
  const Json control = Json::parse(dump(client + "/GLTRAN.CTL", {{}, true}).output);
  EXPECT_EQ(control["records"][0]["printed reports"], Json::parse("[1,2,3,4,5,6,7,8,15,16,20]"));
}

}  // namespace
}  // namespace tq::data

namespace tq::data {
namespace {

// A real close of the bakery through the host: its chart of accounts afterwards is
// pinned, so the spreading of its three prior-period adjustments (samples/README.md
// walks through them) is checked to the cent.
TEST(SampleClose, BakeryAdjustmentsLandInTheirPeriods) {
  const std::string host = std::string(TQ_BINARY_DIR) + "/tqhost";
  if (!fs::exists(host)) GTEST_SKIP() << "tqhost not built";
  test::TempDir dir;
  build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  // The answers are read from a file, one to a line, in place of a person at the screen.
  dir.write_text("answers", "OK\nOK\nOK\nOK\n");
  // Input comes from /dev/null, so the host cannot wait on a terminal, and its output is thrown
  // away; the exit status and the files it leaves are what the test sees.
  const std::string command = host + " -C " + dir.path() + " --script " + dir.at("answers") +
                              " close MAPLE </dev/null >/dev/null 2>&1";
  // ASSERT, so a failed close ends the test here. Otherwise, with pins being rewritten, the chart
  // of an unfinished close would become the expected one.
  ASSERT_EQ(std::system(command.c_str()), 0);
  expect_pinned("MAPLE-closed-GLCOA.txt", dump_path(dir.at("MAPLE/GLCOA")));
}

// The summary of the demonstration's year-end close speaks of what the close did:
// the year's result in retained earnings, the journal carried, payroll cleared.
// The demonstration client built into before/ and office/, and office/ closed
// with the demonstration's answers.
bool close_demonstration(const test::TempDir& dir) {
  const std::string host = std::string(TQ_BINARY_DIR) + "/tqhost";
  // GTEST_SKIP returns without a value and cannot be used in a function that returns bool, so the
  // caller is told and does the skipping.
  if (!fs::exists(host)) return false;
  const auto source = read_client_source(kSamples + "DEMO.client");
  build_client(source, dir.at("before"));
  build_client(source, dir.at("office"));
  const std::string command = host + " -C " + dir.at("office") + " --script " + kSamples +
                              "DEMO.script close DEMO </dev/null >/dev/null 2>&1";
  // A failed close is recorded as a test failure, but the function still returns true. False means
  // only that the host is missing, so a broken close never passes for a skipped test.
  EXPECT_EQ(std::system(command.c_str()), 0);
  return true;
}

TEST(SampleClose, CompareSummarizesTheYearEndClose) {
  test::TempDir dir;
  if (!close_demonstration(dir)) GTEST_SKIP() << "tqhost not built";

  // before/ is never closed, so it serves as the state from which the closed office is measured.
  const Comparison summary = compare(dir.at("before/DEMO"), dir.at("office/DEMO"), {});
  EXPECT_TRUE(summary.different);
  // The figures support each other. The journal's 15 removed entries are 13 + 2 and the 6 carried
  // are 4 + 2, together the 21 it began with. Retained Earnings moves by 39,570.00, from
  // -47,900.00 to -87,470.00.
  for (const char* line : {
           "CLIENT (client settings): fiscal year-end date 123126 -> 123127; processing date "
           "123126 -> 013127\n",
           "  balance history moved back one period in 14 of 15; entry 1 now ends 12/31/26\n",
           "  3900    Retained Earnings         12/31/26         -47,900.00   -87,470.00\n",
           "  4000    Sales                     11/30/26        -214,300.00  -214,900.00\n",
           "GLTRAN (journal): 21 entries -> 6\n"
           "  removed 15 (13 ordinary, 2 prior-period adjustments)\n"
           "  carried 6 (4 recurring, 2 reversed as REVX), dated 01/01/26\n",
           "EMPLOYEE.FIL (employees): 3 records -> 2; cleared: current in 2, quarter to date in "
           "2, year to date in 2\n  removed: E003 Carla Jensen\n",
           "removed files: note01.txt, PRLIAB, timeslip, YTDSALES\n",
       }) {
    EXPECT_NE(summary.output.find(line), std::string::npos) << line << "\nin\n" << summary.output;
  }
  // Accounts that only moved back and took the period's amounts are not listed.
  EXPECT_EQ(summary.output.find("Common Stock"), std::string::npos);

  // The period backup made by the close is dated as the chart was before it.
  const DecodedFile backup = decode_file(dir.at("office/DEMO/GLCOA12"), dir.at("office/DEMO"));
  // The office's processing date has already moved on to 013127, and the live chart's entry 1 now
  // ends 12/31/26. The backup holds the balances from before that move, so its first heading must
  // stay one period earlier.
  EXPECT_EQ(backup.headings.at("balance history").front(), "11/30/26");

  // Two single files, and the same file twice.
  const Comparison charts = compare(dir.at("before/DEMO/GLCOA"), dir.at("office/DEMO/GLCOA"), {});
  EXPECT_NE(charts.output.find("Retained Earnings"), std::string::npos);
  const Comparison same = compare(dir.at("before/DEMO/GLCOA"), dir.at("before/DEMO/GLCOA"), {});
  EXPECT_FALSE(same.different);
  EXPECT_EQ(same.output, "no changes\n");
  // A directory can be compared only with a directory and a file with a file; a mixed pair or a
  // path that does not exist throws instead of reporting everything as removed.
  EXPECT_THROW(compare(dir.at("before/DEMO"), dir.at("office/DEMO/GLCOA"), {}), std::runtime_error);
  EXPECT_THROW(compare(dir.at("before/DEMO"), dir.at("nowhere"), {}), std::runtime_error);
}

}  // namespace
}  // namespace tq::data

namespace tq::data {
namespace {

TEST(SampleClose, ReportShowsWhatTheAccountantChecks) {
  test::TempDir dir;
  if (!close_demonstration(dir)) GTEST_SKIP() << "tqhost not built";
  const CloseReport report = read_close_report(dir.at("before/DEMO"), dir.at("office/DEMO"));
  EXPECT_EQ(report.processing_after, "013127");
  // ASSERT, because the next line reads through the optional, which must hold a value.
  ASSERT_TRUE(report.year_end.has_value());
  EXPECT_DOUBLE_EQ(report.year_end->after, -87470.0);
  double before = 0, after = 0;
  for (const auto& line : report.trial_balance) {
    before += line.before;
    after += line.after;
  }
  // Debits and credits carry opposite signs, so a trial balance in order sums to zero, both before
  // and after the close.
  EXPECT_NEAR(before, 0, 0.001);
  EXPECT_NEAR(after, 0, 0.001);
  // The four groups cover the journal once: 4 carried, 2 reversed, 2 adjustments and 13 dropped
  // make the 21 entries the compare test counts.
  EXPECT_EQ(report.carried.size(), 4u);
  EXPECT_EQ(report.reversed.size(), 2u);
  EXPECT_EQ(report.adjustments.size(), 2u);
  EXPECT_EQ(report.dropped.size(), 13u);
  ASSERT_EQ(report.removed_employees.size(), 1u);
  EXPECT_EQ(report.removed_employees[0].key, "E003");

  const std::string text = report_text(report);
  // Credit balances are negative, so a profit of 39,570.00 takes Retained Earnings further below
  // zero: -47,900.00 less 39,570.00 is -87,470.00. The text states the profit itself as a positive
  // amount.
  for (const char* line : {
           "12/31/26 -> 01/31/27 (new processing date)\n",
           // One line of the report, written in two parts for width.
           // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
           "The year's result, a profit of 39,570.00, was closed into 3900 Retained Earnings: "
           "-47,900.00 -> -87,470.00.\n",
           "3900     Retained Earnings          -47,900.00  -87,470.00   -39,570.00\n",
           "EMPLOYEE.FIL  year to date     108,035.60   0.00  cleared\n",
           "E003  Carla Jensen  10/15/26\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  }
  // The page stands alone: no scripts, no links, nothing fetched.
  const std::string html = report_html(report);
  // The chart is drawn as SVG inside the page, so it needs no image file.
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_NE(html.find("<td>Retained Earnings</td>"), std::string::npos);
  for (const char* outside : {"<script", "<link", "src=", "href=", "url("}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

}  // namespace
}  // namespace tq::data
