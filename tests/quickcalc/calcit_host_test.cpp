// CALCIT through the host binary: the script in, the result on stdout, the
// dialog and its events in the transcript.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace tq {
namespace {

using nlohmann::json;

struct HostRun {
  // Stays -1 when the host could not be started or did not exit normally, so it cannot be taken
  // for success.
  int status = -1;
  std::string out;
  std::vector<json> transcript;
};

HostRun run_host(const test::TempDir& dir, const std::string& script, const std::string& calls) {
  // The script has to be on disk before the command that names it runs.
  dir.write_text("script.txt", script);
  // The quotes keep paths with blanks in one piece. Standard input comes from /dev/null, so the
  // host cannot wait for a terminal, and only standard output is captured through the pipe.
  const std::string command = std::string("'") + TQ_BINARY_DIR + "/tqhost' -C '" + dir.path() +
                              "' --script '" + dir.at("script.txt") + "' --transcript '" +
                              dir.at("transcript.jsonl") + "' " + calls + " </dev/null";
  HostRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  // Reads to the end of the output before pclose, so the host cannot block on a full pipe while it
  // is being waited for.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, and the exit code can be taken from it only after a normal exit.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // A host that stops early may leave no transcript. The list is then empty, which the tests have
  // to check before they index it.
  if (dir.exists("transcript.jsonl")) {
    std::istringstream lines(dir.read_text("transcript.jsonl"));
    for (std::string line; std::getline(lines, line);) run.transcript.push_back(json::parse(line));
  }
  return run;
}

class CalcHost : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so a build without the host reports skipped
  // tests and not failures.
  void SetUp() override {
    if (!std::filesystem::exists(std::string(TQ_BINARY_DIR) + "/tqhost"))
      GTEST_SKIP() << "tqhost is not built";
  }
  // The test framework builds a new fixture for each test, so no test reads a transcript left by
  // another.
  test::TempDir dir_;
};

TEST_F(CalcHost, TwoCallsWriteTheirTotalsAndTheSecondStartsFromZero) {
  // Both calls read from the one script. The first takes the lines up to Escape: 12 + 0.34 =
  // 12.34, written as " 1234". The second takes the rest and gives -500, not 734, because it
  // starts from zero.
  const HostRun run = run_host(dir_,
                               "# first calc: the keys 1 2 + and a typed entry\n"
                               "key 1\nkey 2\nkey +\ntype 0.34\nenter\nescape\n"
                               "# second calc\n"
                               "type -5\nenter\nclose\n",
                               "calc calc");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, " 1234\n-500\n");
  std::vector<std::string> returns;
  for (const auto& object : run.transcript)
    if (object["op"] == "return") {
      EXPECT_EQ(object["call"], "CALCIT");
      returns.push_back(object["text"]);
    }
  EXPECT_EQ(returns, (std::vector<std::string>{" 1234", "-500"}));
}

TEST_F(CalcHost, DialogObjectListsTheControlsInCreationOrder) {
  const HostRun run = run_host(dir_, "escape\n", "calc");
  ASSERT_EQ(run.status, 0);
  ASSERT_FALSE(run.transcript.empty());
  // Refers into run.transcript, so run has to stay alive. The dialog is described ahead of its
  // events, which is why it is the first object.
  const json& dialog = run.transcript.front();
  ASSERT_EQ(dialog["op"], "dialog");
  EXPECT_EQ(dialog["title"], "Quick-Calc");
  EXPECT_EQ(dialog["width"], 123);
  EXPECT_EQ(dialog["height"], 120);

  struct Control {
    int id;
    const char* kind;
    const char* text;
    int x, y, width, height;
  };
  // The order is that of creation, not of the ids: 202 comes before 301, and 201 stands between
  // 309 and 310. Id 104 occurs twice, so the controls are matched by position.
  const std::vector<Control> expected = {
      {101, "edit", "", 10, 30, 100, 14},      {102, "label", "", 65, 12, 48, 12},
      {103, "label", "Total", 10, 12, 50, 12}, {104, "group", "Calculator", 5, 2, 112, 25},
      {104, "group", "", 5, 24, 112, 90},      {202, "button", "C", 62, 95, 20, 14},
      {301, "button", "7", 20, 50, 20, 14},    {302, "button", "8", 41, 50, 20, 14},
      {303, "button", "9", 62, 50, 20, 14},    {304, "button", "4", 20, 65, 20, 14},
      {305, "button", "5", 41, 65, 20, 14},    {306, "button", "6", 62, 65, 20, 14},
      {307, "button", "1", 20, 80, 20, 14},    {308, "button", "2", 41, 80, 20, 14},
      {309, "button", "3", 62, 80, 20, 14},    {201, "button", ".", 20, 95, 20, 14},
      {310, "button", "0", 41, 95, 20, 14},    {311, "button", "+", 83, 50, 20, 14},
      {312, "button", "-", 83, 65, 20, 14},    {313, "button", "x", 83, 80, 20, 14},
      {314, "button", "/", 83, 95, 20, 14},
  };
  const json& controls = dialog["controls"];
  // Fatal, because the loop uses one index for both lists.
  ASSERT_EQ(controls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Control& e = expected[i];
    const json want = {{"id", e.id}, {"kind", e.kind},   {"text", e.text},    {"x", e.x},
                       {"y", e.y},   {"width", e.width}, {"height", e.height}};
    // Only the keys listed in want are compared, so a control may carry further properties.
    for (const auto& [key, value] : want.items())
      EXPECT_EQ(controls[i][key], value) << i << " " << key;
  }
  EXPECT_EQ(run.out, " 0\n");
}

}  // namespace
}  // namespace tq
