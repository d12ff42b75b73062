// Whole closes through the driver: the order of the screens, the period backups,
// the deletions, the default-client file, the close log, and demo mode.
#include "close/close_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "entry/entries.h"
#include "tests/close/client_fixture.h"

namespace tq {
namespace {

// The closing message is compared as a whole: this start, then the deletions, then at year end the
// year-to-date line, then the completion line. Demo mode leaves out only the deletions part.
const std::string kLogStart =
    "UPDATED MONTH\r\nUPDATED CIP FILE\r\nUPDATED EMPLOYEE FILE\r\nUPDATED PAYEE FILE\r\n";
const std::string kDeletions =
    "deleted journal notes if present \r\ndeleted timeslip file if present \r\n";
const std::string kCompleted = "\r\nPeriod-End Close completed";

// Puts down one-byte files that a close may delete. The notes and the timeslip file go at any
// period end shown here, while PRLIAB and the YTD files go in the year-end test. The names mix
// upper and lower case, which matters on a file system that tells them apart.
void write_scratch_files(const test::TempDir& dir, const std::string& code) {
  for (const char* name : {"note1.txt", "NOTES", "timeslip", "PRLIAB", "YTDSALES.DAT", "ytd2"}) {
    dir.write_text(code + "/" + name, "x");
  }
}

// The month of the processing date names the backups: 053123 gives the suffix 05. Files with
// another suffix must survive.
TEST(CloseDriver, MidYearClose) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.processing_date = "053123";
  test::write_client(run.dir, setup);
  write_scratch_files(run.dir, "ABC");
  run.dir.write_text("ABC/GLCOA", "chart");
  run.dir.write("ABC/COA.NDX", {});  // a chart holding records has its index
  run.dir.write_text("ABC/GLTRAN07", "older backup of another period");
  run.dir.write_text("ABC/GLTRAN05", "older backup, replaced");
  // One answer for each request, in order: the confirmation, the report status, the new processing
  // date and the final message. The third is an input, which is why only three messages are
  // counted below.
  run.op.add({"OK", "OK", "OK", "OK"});
  // A stale value from an earlier call; the close must leave the name empty, as checked at the
  // end.
  run.lib.client_name = "left from before";
  EXPECT_EQ(outcome_words(run.run("ABC")), "completed");
  ASSERT_TRUE(run.op.all_answered());

  const auto messages = run.op.of_kind("message");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].title, "CLOSE CURRENT PERIOD FOR: ABC");
  EXPECT_EQ(messages[1].title, "Report Status");
  // The proposed date is the last day of the following month, not the same day: 053123 leads to
  // 063023, since June has 30 days.
  EXPECT_EQ(run.op.of_kind("input").at(0).default_text, "063023");
  EXPECT_EQ(messages[2].title, "Period-end Close");
  EXPECT_EQ(messages[2].text, kLogStart + kDeletions + kCompleted);
  EXPECT_EQ(messages[2].buttons, Buttons::kOk);

  for (const char* backup : {"GLTRAN05.CTL", "GLTRAN05", "COA05.NDX", "GLCOA05"}) {
    EXPECT_TRUE(run.dir.exists(std::string("ABC/") + backup)) << backup;
  }
  EXPECT_EQ(run.dir.read_text("ABC/GLCOA05"), "chart");
  // The fixture writes no GLTRAN, so the opening step creates an empty one and the backup copies
  // that.
  EXPECT_EQ(run.dir.read_text("ABC/GLTRAN05"), "");  // the empty journal, not the old copy
  EXPECT_EQ(run.dir.read_text("ABC/GLTRAN07"), "older backup of another period");

  EXPECT_FALSE(run.dir.exists("ABC/note1.txt"));
  EXPECT_FALSE(run.dir.exists("ABC/NOTES"));
  EXPECT_FALSE(run.dir.exists("ABC/timeslip"));
  EXPECT_TRUE(run.dir.exists("ABC/PRLIAB"));        // quarter-to-date payroll kept
  EXPECT_TRUE(run.dir.exists("ABC/YTDSALES.DAT"));  // not the first period of the year
  EXPECT_EQ(run.dir.read_text("DEFAULT.I1"), "\"ABC\"\r\n");
  EXPECT_EQ(run.lib.client_name, "");
  EXPECT_FALSE(run.lib.demo_mode);
}

// With the fixture's fiscal year end of 1231, the date 123123 closes the last period. That adds
// the year-to-date line to the log and removes the payroll and YTD files that a mid-year close
// keeps.
TEST(CloseDriver, YearEndClose) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.processing_date = "123123";
  test::write_client(run.dir, setup);
  write_scratch_files(run.dir, "ABC");
  run.op.add({"OK", "OK", "OK", "OK"});
  run.run("ABC");
  ASSERT_TRUE(run.op.all_answered());
  // The month rolls over into the next year: 123123 leads to 013124.
  EXPECT_EQ(run.op.of_kind("input").at(0).default_text, "013124");
  EXPECT_EQ(run.op.of_kind("message").back().text,
            kLogStart + kDeletions + "DELETED YTD DETAIL\r\n" + kCompleted);
  EXPECT_TRUE(run.dir.exists("ABC/GLTRAN12.CTL"));
  EXPECT_FALSE(run.dir.exists("ABC/PRLIAB"));
  EXPECT_FALSE(run.dir.exists("ABC/YTDSALES.DAT"));
  EXPECT_FALSE(run.dir.exists("ABC/ytd2"));
}

// The files of a directory with their contents.
std::map<std::string, std::string> contents(const test::TempDir& dir, const std::string& sub) {
  std::map<std::string, std::string> files;
  // An empty sub stands for the temporary directory itself, so no slash is put before the names in
  // that case.
  const std::string base = sub.empty() ? dir.path() : dir.at(sub);
  for (const auto& name : test::file_names(base)) {
    files[name] = dir.read_text(sub.empty() ? name : sub + "/" + name);
  }
  return files;
}

TEST(CloseDriver, DemoModeWritesOnlyTheDefaultClientFileAndCheckControl) {
  test::CloseRun run;
  test::ClientSetup setup;
  setup.code = "DEMO";
  setup.processing_date = "123123";
  test::write_client(run.dir, setup);
  write_scratch_files(run.dir, "DEMO");
  run.dir.write_text("DEMO/GLCOA", std::string(213, 'a'));
  // The explicit length of 8 keeps the final zero byte; built from the literal alone, the string
  // would end after seven bytes.
  run.dir.write_text("DEMO/COA.NDX", std::string("1000  \x01\x00", 8));
  const auto before = contents(run.dir, "DEMO");

  run.op.add({"OK", "OK", "OK", "OK"});
  // An empty code selects the client DEMO, and the outcome reads "demo" rather than "completed".
  EXPECT_EQ(outcome_words(run.run("")), "demo");
  ASSERT_TRUE(run.op.all_answered());
  EXPECT_TRUE(run.lib.demo_mode);
  EXPECT_EQ(run.op.of_kind("message").front().title, "CLOSE CURRENT PERIOD FOR: DEMO");
  // no deletions, but the year-to-date line is still logged
  EXPECT_EQ(run.op.of_kind("message").back().text,
            kLogStart + "DELETED YTD DETAIL\r\n" + kCompleted);
  EXPECT_EQ(run.dir.read_text("DEFAULT.I1"), "\"DEMO\"\r\n");
  // Looks at plain files only, so the DEMO folder beside DEFAULT.I1 does not count.
  EXPECT_EQ(test::file_names(run.dir.path()), std::vector<std::string>{"DEFAULT.I1"});
  EXPECT_FALSE(run.dir.exists("DEMO/prior"));

  // Files that existed are unchanged (the check control file is reset); files the
  // openings created are empty.
  const std::set<std::string> created_by_openings = {"GLTRAN",    "TQCIP",        "CIP.NDX",
                                                     "tqgpa.idx", "EMPLOYEE.FIL", "PAYEE.fil",
                                                     "PAYEE.FIL", "arinvi.fil",   "CHECK.CTL"};
  for (const auto& [name, text] : contents(run.dir, "DEMO")) {
    if (name == "CHECK.CTL") {
      // The reset control file is 12 bytes long: four zero bytes followed by eight blanks. It is
      // tested first because it is the one file in the folder allowed to hold new content.
      EXPECT_EQ(text, std::string(4, '\0') + std::string(8, ' '));
    } else if (before.count(name)) {
      EXPECT_EQ(text, before.at(name)) << name;
    } else {
      EXPECT_TRUE(created_by_openings.count(name)) << "written in demo mode: " << name;
      EXPECT_EQ(text, "") << name;
    }
  }
}

// Both closes share one set of library values, so the second must clear the demo mode the first
// one set. The eight answers are four for each close.
TEST(CloseDriver, DemoModeIsDecidedByEachCall) {
  test::CloseRun run;
  test::ClientSetup demo;
  demo.code = "DEMO";
  test::write_client(run.dir, demo);
  test::write_client(run.dir, test::ClientSetup{});
  run.op.add({"OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK"});
  run.run("");
  // The default processing date is 053123, so a real close would have left this backup; the second
  // close does so for ABC.
  EXPECT_FALSE(run.dir.exists("DEMO/GLTRAN05"));
  run.run("ABC");
  EXPECT_FALSE(run.lib.demo_mode);
  EXPECT_TRUE(run.dir.exists("ABC/GLTRAN05"));
  EXPECT_EQ(run.dir.read_text("DEFAULT.I1"), "\"ABC\"\r\n");
}

// A code of blanks only would name the host's own directory once the blanks are
// dropped: it runs the demonstration close instead, and nothing lands beside the
// default-client file.
TEST(CloseEntry, BlankCodeCountsAsEmpty) {
  test::CloseRun run;
  test::ClientSetup demo;
  demo.code = "DEMO";
  test::write_client(run.dir, demo);
  run.op.add({"OK", "OK", "OK", "OK"});
  run.run("   ");
  EXPECT_TRUE(run.lib.demo_mode);
  EXPECT_EQ(run.op.of_kind("message").front().title, "CLOSE CURRENT PERIOD FOR: DEMO");
  EXPECT_EQ(test::file_names(run.dir.path()), std::vector<std::string>{"DEFAULT.I1"});
}

TEST(CloseEntry, NullCodeCountsAsEmpty) {
  test::CloseRun run;
  test::ClientSetup demo;
  demo.code = "DEMO";
  test::write_client(run.dir, demo);
  run.op.add({"OK", "OK", "OK", "OK"});
  const char* no_code = nullptr;
  // This entry point is given no library values, so the results are read from the shared ones and
  // not from run.lib.
  LibraryValues& lib = library_values();
  closemo(run.platform, no_code);
  EXPECT_TRUE(lib.demo_mode);
  EXPECT_EQ(lib.client_code, "DEMO");
  EXPECT_EQ(run.dir.read_text("DEFAULT.I1"), "\"DEMO\"\r\n");
}

// Each case stops at a different point: at the confirmation, at the balance check after it, and at
// the date question. The answers beyond the deciding one acknowledge what the close still shows,
// and all of them must be used up.
TEST(CloseDriver, RefusalsAndCancelsChangeNoFile) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    double balance;
    const char* outcome;
  };
  for (const Case& c :
       {Case{"cancel the confirmation", {"Cancel"}, 0, "cancelled confirmation"},
        Case{"out of balance", {"OK", "OK"}, 10, "refused journal-out-of-balance"},
        Case{
            "cancel the date", {"OK", "OK", "Cancel", "OK"}, 0, "cancelled new-processing-date"}}) {
    // A fresh directory and operator for each case, so files created by one close cannot hide or
    // cause a change in the next.
    test::CloseRun run;
    test::ClientSetup setup;
    // The fixture stores this in the journal control file; 10 is refused as out of balance, while
    // 0 lets the close go on.
    setup.journal_balance = c.balance;
    test::write_client(run.dir, setup);
    write_scratch_files(run.dir, "ABC");
    const auto before = contents(run.dir, "ABC");
    run.op.add(c.answers);
    EXPECT_EQ(outcome_words(run.run("ABC")), c.outcome) << c.what;
    EXPECT_TRUE(run.op.all_answered()) << c.what;
    // Opening the books may create missing files even when the close then stops, so new names are
    // accepted as long as they are empty.
    for (const auto& [name, text] : contents(run.dir, "ABC")) {
      if (before.count(name)) {
        EXPECT_EQ(text, before.at(name)) << c.what << ": " << name;
      } else {
        EXPECT_EQ(text, "") << c.what << ": " << name;  // created empty by an opening
      }
    }
    // A completed close leaves both this file and the period backup, so their absence shows that
    // the close stopped before either step.
    EXPECT_FALSE(run.dir.exists("DEFAULT.I1")) << c.what;
    EXPECT_FALSE(run.dir.exists("ABC/GLTRAN05")) << c.what;
  }
}

}  // namespace
}  // namespace tq
