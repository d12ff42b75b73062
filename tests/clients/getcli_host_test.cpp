// GETCLI through the host program, as the package's menu calls it: the result on
// stdout, every request in the transcript.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/clients/clients_fixture.h"

namespace tq {
namespace {

using nlohmann::ordered_json;
using test::name35;
using test::of_op;
using test::write_client;

// Every test fills office with client directories, runs the real binary through host() and judges
// it from outside, by exit status, standard output and transcript. The script, the transcript and
// the captured output go to work, so that nothing of the test's own lands among the clients being
// scanned.
class GetcliHostTest : public ::testing::Test {
 protected:
  struct HostRun {
    int status = -1;
    std::string out;
    std::vector<ordered_json> transcript;
  };

  // Runs tqhost in the office directory with the script and the calls.
  HostRun host(const std::string& script, const std::string& calls) {
    const std::string host_path = TQ_BINARY_DIR "/tqhost";
    // ADD_FAILURE records the failure without returning. An ASSERT could not stand here, because
    // it returns void from a function that must return a HostRun.
    if (!std::filesystem::exists(host_path)) ADD_FAILURE() << "no host at " << host_path;
    work.write_text("script", script);
    // The quotes keep each path one shell word, while calls stays bare so that "getcli getcli"
    // arrives as two arguments. Input from /dev/null keeps the host from waiting on a terminal.
    const std::string command = "'" + host_path + "' -C '" + office.path() + "' --script '" +
                                work.at("script") + "' --transcript '" + work.at("transcript") +
                                "' " + calls + " >'" + work.at("out") + "' 2>'" + work.at("err") +
                                "' </dev/null";
    HostRun run;
    int raw = std::system(command.c_str());
    // std::system gives a wait status, not an exit code. A host killed by a signal keeps -1, which
    // no normal exit can produce.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (work.exists("out")) run.out = work.read_text("out");
    if (work.exists("transcript"))
      run.transcript = test::parse_json_lines(work.read_text("transcript"));
    if (run.status != 0 && work.exists("err")) ADD_FAILURE() << work.read_text("err");
    return run;
  }

  test::TempDir office;
  test::TempDir work;
};

TEST_F(GetcliHostTest, ScannedListChosenWithOkAndSavedToClientPaths) {
  write_client(office, "B1", "Beta Company");
  // Created second but expected first in the list: "a2" precedes "B1" only when case is ignored,
  // since 'B' is 66 and 'a' is 97 in ASCII.
  write_client(office, "a2", "Alpha Company");

  // The selection counts from zero, so "select 1" picks the second entry, B1.
  auto r = host("select 1\nclick OK\n", "getcli");

  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "B1\n");
  ASSERT_EQ(r.transcript.size(), 5u);
  EXPECT_EQ(r.transcript[0]["op"], "dialog");
  EXPECT_EQ(r.transcript[0]["items"],
            (ordered_json{"a2 *  " + name35("Alpha Company"), "B1 *  " + name35("Beta Company")}));
  EXPECT_EQ(
      r.transcript[1].dump(),
      R"({"op":"event","event":"select 1","state":{"text":"B1","selection":1,"selected":"B1"}})");
  EXPECT_EQ(r.transcript[3].dump(), R"({"op":"end","how":"accepted"})");
  EXPECT_EQ(r.transcript[4].dump(), R"({"op":"return","call":"GETCLI","text":"B1"})");
  EXPECT_EQ(office.read_text("clientpaths"),
            "a2 *  " + name35("Alpha Company") + "\r\nB1 *  " + name35("Beta Company") + "\r\n");
}

TEST_F(GetcliHostTest, SecondCallReadsTheSavedList) {
  write_client(office, "B1", "Beta Company");
  write_client(office, "a2", "Alpha Company");

  // One script feeds both calls. The first accepts without a selection and gets a2, the top entry.
  // The second types b1 in lower case and gets the code as listed, B1.
  auto r = host("click OK\ntype b1\nenter\n", "getcli getcli");

  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "a2\nB1\n");
  auto dialogs = of_op(r.transcript, "dialog");
  ASSERT_EQ(dialogs.size(), 2u);
  // Read back from the file: one blank after the asterisk, the name as written.
  EXPECT_EQ(dialogs[1]["items"],
            (ordered_json{"a2 * " + name35("Alpha Company"), "B1 * " + name35("Beta Company")}));
}

TEST_F(GetcliHostTest, NoClientPrintsEmptyText) {
  // With no client there is no dialog to drive: the single script line answers a message box, and
  // the transcript holds just that box and the return.
  auto r = host("OK\n", "getcli");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\n");
  ASSERT_EQ(r.transcript.size(), 2u);
  EXPECT_EQ(
      r.transcript[0].dump(),
      R"({"op":"message","title":"Change Client","text":"Invalid Client ID","buttons":"OK","icon":"none","answer":"OK"})");
  EXPECT_EQ(r.transcript[1].dump(), R"({"op":"return","call":"GETCLI","text":""})");
}

TEST_F(GetcliHostTest, RefusedCodeThenCancel) {
  write_client(office, "A", "Alpha");
  // The refused code brings up two boxes, each taking one OK. The last line then goes to the
  // dialog, which is still open after the refusal.
  auto r = host("type NOPE\nclick OK\nOK\nOK\nclick CANCEL\n", "getcli");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\n");
  auto boxes = of_op(r.transcript, "message");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["text"], "Invalid Client ID - Use Create Client for new Client ID's");
  EXPECT_EQ(boxes[1]["title"], "Invalid Client ID");
  EXPECT_EQ(office.read_text("clientpaths"), "");
}

}  // namespace
}  // namespace tq
