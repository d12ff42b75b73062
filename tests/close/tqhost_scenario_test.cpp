// Whole closes through the host program, as the package's menu program would run
// them: the operator is a script, what it saw is the transcript.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/close/client_fixture.h"

namespace tq {
namespace {

// Holds one run of the host in its own folder. run starts the program and fills status and
// transcript; steps reduces the transcript to a list that is easy to compare. The transcript is
// appended to, so use a new HostRun for each run.
struct HostRun {
  test::TempDir dir;
  int status = -1;
  std::vector<nlohmann::json> transcript;

  int run(const std::string& script, const std::string& calls) {
    const std::string host = std::string(TQ_BINARY_DIR) + "/tqhost";
    // The stream is a temporary that is closed at the end of this statement, so the script is
    // complete on disk before the host starts.
    std::ofstream(script_path(), std::ios::binary) << script;
    // calls goes in without quotes so that it can hold several words, including an empty argument
    // such as ''. With no input or output attached, the host depends on the script, and all the
    // test learns comes from the transcript and exit status.
    const std::string command = "'" + host + "' -C '" + dir.path() + "' --script '" +
                                script_path() + "' --transcript '" + transcript_path() + "' " +
                                calls + " </dev/null >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; -1 here means the shell did not exit
    // normally.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(transcript_path());
    for (std::string line; std::getline(in, line);) {
      // A line that is not valid JSON throws and so fails the test.
      if (!line.empty()) transcript.push_back(nlohmann::json::parse(line));
    }
    std::remove(script_path().c_str());
    std::remove(transcript_path().c_str());
    return status;
  }
  // Both files lie beside the folder, not in it, so they cannot turn up among the client's files.
  std::string script_path() const { return dir.path() + ".script"; }
  std::string transcript_path() const { return dir.path() + ".jsonl"; }
  // "op title" for each transcript object.
  std::vector<std::string> steps() const {
    // An entry without a title or call gives just its op; the final one becomes "return CLOSEMO".
    std::vector<std::string> steps;
    for (const auto& o : transcript) {
      std::string step = o.at("op").get<std::string>();
      if (o.contains("title")) step += " " + o.at("title").get<std::string>();
      if (o.contains("call")) step += " " + o.at("call").get<std::string>();
      steps.push_back(step);
    }
    return steps;
  }
};

// The answers are used in the order of the screens. OK at the date question accepts the proposed
// date, 013124 for a close of 123123.
const char* kFourOks =
    "# confirmation\nOK\n# report status\nOK\n# new processing date: the default\nOK\n"
    "# final message\nOK\n";

TEST(HostScenario, YearEndCloseOfASmallClient) {
  HostRun host;
  test::ClientSetup setup;
  setup.processing_date = "123123";
  test::write_client(host.dir, setup);
  // This note and the detail file below exist only so that the test can see the close delete them.
  host.dir.write_text("ABC/note1.txt", "a note");
  host.dir.write_text("ABC/YTD01.DAT", "detail");
  ASSERT_EQ(host.run(kFourOks, "close ABC"), 0);

  EXPECT_EQ(host.steps(),
            (std::vector<std::string>{"message CLOSE CURRENT PERIOD FOR: ABC",
                                      "message Report Status", "input NEW Processing Date",
                                      "message Period-end Close", "return CLOSEMO"}));
  ASSERT_EQ(host.transcript.size(), 5u);
  EXPECT_EQ(host.transcript[0].at("buttons"), "OKCancel");
  EXPECT_EQ(host.transcript[0].at("icon"), "none");
  EXPECT_NE(host.transcript[0].at("text").get<std::string>().find(
                "Year-to-Date payroll WILL ALSO BE CLEARED."),
            std::string::npos);
  // rfind from position 0 compared with 0 is a test for a prefix; the lines after it depend on the
  // report flags.
  EXPECT_EQ(host.transcript[1].at("text").get<std::string>().rfind(
                " Current period: 12/31/23\r\n   0 Current Transactions\r\n In Balance\r\n", 0),
            0u);
  EXPECT_EQ(host.transcript[2].at("default"), "013124");
  EXPECT_EQ(host.transcript[2].at("text"), "013124");
  EXPECT_EQ(host.transcript[3].at("text"),
            "UPDATED MONTH\r\nUPDATED CIP FILE\r\nUPDATED EMPLOYEE FILE\r\nUPDATED PAYEE "
            "FILE\r\ndeleted journal notes if present \r\ndeleted timeslip file if present "
            "\r\nDELETED YTD DETAIL\r\n\r\nPeriod-End Close completed");

  // The copies carry the number 12 for a close of 12/31/23.
  for (const char* backup : {"GLTRAN12.CTL", "GLTRAN12", "COA12.NDX", "GLCOA12"}) {
    EXPECT_TRUE(host.dir.exists(std::string("ABC/") + backup)) << backup;
  }
  EXPECT_EQ(host.dir.read_text("DEFAULT.I1"), "\"ABC\"\r\n");
  EXPECT_FALSE(host.dir.exists("ABC/note1.txt"));
  EXPECT_FALSE(host.dir.exists("ABC/YTD01.DAT"));
}

// The note must survive, although a normal close deletes it, and there must be no numbered backup.
TEST(HostScenario, DemoModeWritesOnlyTheDefaultClientFileAndCheckControl) {
  HostRun host;
  test::ClientSetup setup;
  setup.code = "DEMO";
  test::write_client(host.dir, setup);
  host.dir.write_text("DEMO/note1.txt", "a note");
  // The quotes pass an empty client code, which selects demo mode and the DEMO folder; with
  // nothing there the argument would be missing altogether.
  ASSERT_EQ(host.run(kFourOks, "close ''"), 0);
  EXPECT_EQ(host.steps().front(), "message CLOSE CURRENT PERIOD FOR: DEMO");
  EXPECT_EQ(host.steps().back(), "return CLOSEMO");
  EXPECT_EQ(host.dir.read_text("DEFAULT.I1"), "\"DEMO\"\r\n");
  EXPECT_EQ(host.dir.read_text("DEMO/note1.txt"), "a note");
  EXPECT_FALSE(host.dir.exists("DEMO/GLTRAN05"));
  EXPECT_FALSE(host.dir.exists("DEMO/prior"));
  // Twelve bytes in all: four NULs, then eight blanks.
  EXPECT_EQ(host.dir.read_text("DEMO/CHECK.CTL"), std::string(4, '\0') + std::string(8, ' '));
}

// Each way a close ends, as the return object and the exit status tell it.
TEST(HostScenario, ReturnAndExitStatusSayHowTheCloseEnded) {
  struct Case {
    const char* what;
    std::string script;
    double balance;
    const char* code;  // of the client; "" for demo mode
    nlohmann::json returned;
    int status;
  } cases[] = {
      {"completed", kFourOks, 0, "ABC", {{"outcome", "completed"}}, 0},
      {"demo", kFourOks, 0, "", {{"outcome", "demo"}}, 0},
      {"cancelled",
       "Cancel\n",
       0,
       "ABC",
       {{"outcome", "cancelled"}, {"question", "confirmation"}},
       4},
      {"refused",
       "OK\nOK\n",
       10,
       "ABC",
       {{"outcome", "refused"}, {"refusal", "journal-out-of-balance"}},
       5},
  };
  for (const Case& c : cases) {
    // A new host and folder for each row, so no close sees what an earlier one changed.
    HostRun host;
    test::ClientSetup setup;
    if (*c.code == '\0') setup.code = "DEMO";
    setup.journal_balance = c.balance;
    test::write_client(host.dir, setup);
    EXPECT_EQ(host.run(c.script, std::string("close '") + c.code + "'"), c.status) << c.what;
    ASSERT_FALSE(host.transcript.empty()) << c.what;
    // Compared as a whole object, so an unexpected extra field in the return entry fails as well.
    nlohmann::json expected = {{"op", "return"}, {"call", "CLOSEMO"}};
    expected.update(c.returned);
    EXPECT_EQ(host.transcript.back(), expected) << c.what;
  }
}

TEST(HostScenario, AnErrorTrapExitsSixAndNamesCodeAndStep) {
  HostRun host;
  test::write_client(host.dir, test::ClientSetup{});
  // the chart of accounts is a link that leads to itself: nothing before the data
  // files tells it from a file, and they cannot open it
  std::filesystem::remove(host.dir.at("ABC/GLCOA"));
  // The target is relative to the link's own folder, so the link points at itself. The call throws
  // if the name is still taken, hence the removal first.
  std::filesystem::create_symlink("GLCOA", host.dir.at("ABC/GLCOA"));
  EXPECT_EQ(host.run("OK\nOK\n", "close ABC"), 6);
  ASSERT_GE(host.transcript.size(), 2u);
  // The entry before the last is the error message; the last is the return object. The size check
  // above keeps this index valid.
  EXPECT_EQ(host.transcript.rbegin()[1].at("text"),
            "Error  75 -- Click OK to exit \r\nThe books of this client were not changed.");
  EXPECT_EQ(host.transcript.back(), (nlohmann::json{{"op", "return"},
                                                    {"call", "CLOSEMO"},
                                                    {"outcome", "error"},
                                                    {"code", 75},
                                                    {"step", "Open_files"},
                                                    {"books", "unchanged"}}));
}

TEST(HostScenario, AScriptThatEndsEarlyStopsTheHost) {
  HostRun host;
  test::write_client(host.dir, test::ClientSetup{});
  // The one OK answers the confirmation, and the next screen finds no answer. Status 3 keeps this
  // apart from a cancelled (4), refused (5) or failed (6) close.
  EXPECT_EQ(host.run("OK\n", "close ABC"), 3);
}

}  // namespace
}  // namespace tq
