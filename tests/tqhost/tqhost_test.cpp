// The host program as a separate process: its exit statuses and the one-line
// reason of a script that does not fit. Standard input is always closed, so no
// run can wait for an answer.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace tq {
namespace {

class TqhostTest : public ::testing::Test {
 protected:
  struct Run {
    int status = -1;
    std::string out;
    std::string err;
  };

  // Runs tqhost with the arguments (shell words) in the work directory.
  Run host(const std::string& arguments) {
    const std::string program = TQ_BINARY_DIR "/tqhost";
    EXPECT_TRUE(std::filesystem::exists(program)) << program;
    const std::string command =
        "cd '" + work.path() + "' && '" + program + "' " + arguments + " >out 2>err </dev/null";
    int raw = std::system(command.c_str());
    Run run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = work.exists("out") ? work.read_text("out") : "";
    run.err = work.exists("err") ? work.read_text("err") : "";
    return run;
  }

  static int lines(const std::string& text) {
    int count = 0;
    for (char c : text) count += c == '\n';
    return count;
  }

  test::TempDir work;
};

TEST_F(TqhostTest, UsageErrorsExitTwo) {
  const char* cases[] = {
      "",              // no call
      "close",         // no client code
      "frobnicate",    // no such call
      "--bogus calc",  // no such option
      "--script",      // option without its file
      "getcli close",  // the close's code is missing at the end
  };
  for (const char* arguments : cases) {
    Run run = host(arguments);
    EXPECT_EQ(run.status, 2) << arguments << "\n" << run.err;
    EXPECT_NE(run.err.find("usage: tqhost"), std::string::npos) << arguments << "\n" << run.err;
    EXPECT_EQ(run.out, "") << arguments;
  }
}

TEST_F(TqhostTest, HelpExitsZero) {
  Run run = host("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--transcript"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Examples:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  6  a close ended in the error trap\n"), std::string::npos) << run.out;
}

TEST_F(TqhostTest, ScriptThatDoesNotFitExitsThreeWithOneLine) {
  struct Case {
    std::string script;
    std::string reason;
  } cases[] = {
      {"# the calculator\njump\n",
       R"(tqhost: script line 2 "jump" does not fit the dialog "Quick-Calc": a dialog takes one of:)"},
      {"key Q\n",
       R"(tqhost: script line 1 "key Q" does not fit the dialog "Quick-Calc": no push button is captioned "Q")"},
      {"key 1\n", R"(tqhost: end of script while the dialog "Quick-Calc" waits)"},
  };
  for (const Case& c : cases) {
    work.write_text("script", c.script);
    Run run = host("--script script --transcript transcript calc");
    EXPECT_EQ(run.status, 3) << c.script << run.err;
    EXPECT_EQ(lines(run.err), 1) << run.err;
    EXPECT_EQ(run.err.rfind(c.reason, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    // The transcript holds what happened up to the mismatch.
    EXPECT_EQ(work.read_text("transcript").rfind(R"({"op":"dialog","title":"Quick-Calc")", 0), 0u);
  }
}

TEST_F(TqhostTest, ScriptFromStandardInputEndsAtOnce) {
  // "-" reads the script from standard input, which is closed here: an empty script.
  Run run = host("--script - calc");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(run.err, "tqhost: end of script while the dialog \"Quick-Calc\" waits\n");
}

TEST_F(TqhostTest, ConsoleWithClosedInputFailsAsTheScriptDoes) {
  Run run = host("calc");
  EXPECT_EQ(run.status, 3) << run.err;
  // The output is no terminal: the dialog was drawn on the error output, before
  // the one line of the reason.
  const std::string reason = "tqhost: end of input while the dialog \"Quick-Calc\" waits\n";
  ASSERT_GT(run.err.size(), reason.size());
  EXPECT_EQ(run.err.substr(run.err.size() - reason.size()), reason);
  EXPECT_NE(run.err.find("+-- Quick-Calc "), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

// A result captured from the output holds the result alone; the operator still
// sees the dialog on the error output.
TEST_F(TqhostTest, CapturedOutputHoldsOnlyTheResults) {
  const std::string program = TQ_BINARY_DIR "/tqhost";
  const std::string command = "cd '" + work.path() + "' && printf 'key 7\\nkey +\\nescape\\n' | '" +
                              program + "' calc >out 2>screens";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(work.read_text("out"), " 700\n");
  const std::string screens = work.read_text("screens");
  EXPECT_NE(screens.find("+-- Quick-Calc "), std::string::npos) << screens;
  EXPECT_NE(screens.find("> key 7\n"), std::string::npos) << screens;
}

TEST_F(TqhostTest, CallsRunInOrderAndReturnTheirText) {
  work.write_text("script",
                  "key 1\nkey 2\nkey +\nescape\n\n# the second call starts from 0\nescape\n");
  Run run = host("--script script --transcript transcript calc calc");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, " 1200\n 0\n");
  std::string transcript = work.read_text("transcript");
  EXPECT_NE(transcript.find(R"({"op":"return","call":"CALCIT","text":" 1200"})"), std::string::npos)
      << transcript;
  EXPECT_EQ(run.err, "");
}

TEST_F(TqhostTest, HostFailuresExitOne) {
  const char* cases[] = {
      "--script no-such-script calc",
      "-C no-such-directory --script - calc",
      "--transcript no-such-directory/transcript --script - calc",
  };
  for (const char* arguments : cases) {
    Run run = host(arguments);
    EXPECT_EQ(run.status, 1) << arguments << "\n" << run.err;
    EXPECT_EQ(lines(run.err), 1) << run.err;
  }
}

TEST_F(TqhostTest, ScriptLinesLeftOverAreWarnedAbout) {
  work.write_text("script", "escape\nkey 1\n");
  Run run = host("--script script calc");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tqhost: warning: script line 2 \"key 1\" and any after it were not used\n");
}

}  // namespace
}  // namespace tq
