// What the close does before it reads anything of the client: a code that names
// no client is refused without a file being made anywhere, and a client that
// another close holds is refused at once, changing nothing.
#include <gtest/gtest.h>

#include "close/client_lock.h"
#include "tests/close/client_fixture.h"

namespace tq {
namespace {

struct NoClientCase {
  const char* what;
  std::string code;  // "<office>" stands for the office folder's absolute path
  std::string why = "(no client file in its folder).";
};

void PrintTo(const NoClientCase& c, std::ostream* os) {
  *os << c.what;
}

class NoClient : public ::testing::TestWithParam<NoClientCase> {};

TEST_P(NoClient, IsRefusedWithoutMakingAnyFile) {
  const NoClientCase& c = GetParam();
  test::CloseRun run;
  test::write_client(run.dir, {});  // a sound client ABC beside the cases
  run.dir.mkdir("OTHER");
  run.dir.write_text("OTHER/readme.txt", "not a client");
  run.dir.mkdir("EMPTY");
  run.dir.write_text("EMPTY/CLIENT", "");
  run.dir.mkdir("OFFICE");
  run.dir.mkdir("OFFICE/SUB");
  std::string code = c.code;
  if (code.starts_with("<office>")) code = run.dir.at("OTHER") + code.substr(8);
  const auto before = run.dir.tree();

  run.op.add({"OK"});
  EXPECT_EQ(outcome_words(run.run(code)), "refused no-client");

  ASSERT_EQ(run.op.requests.size(), 1u);
  EXPECT_EQ(
      run.op.requests[0].title, "CLOSE CURRENT PERIOD FOR: " + [&] {
        std::string upper = code;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return upper;
      }());
  EXPECT_EQ(run.op.requests[0].text,
            "   There is no client " + code + "    \r\n" + c.why +
                "\r\nChoose the client with Change "
                "Client or create it in Client Maintenance\r\nClick OK to return to menu");
  EXPECT_EQ(run.dir.tree(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, NoClient,
    ::testing::Values(NoClientCase{"a folder without a client file", "OTHER"},
                      NoClientCase{"an empty client file", "EMPTY", "(its client file is empty)."},
                      NoClientCase{"a folder that does not exist", "GHOST"},
                      NoClientCase{"a file, not a folder", "OTHER\\readme.txt"},
                      NoClientCase{"the office itself, reached through ..", "OFFICE\\SUB\\..\\.."},
                      NoClientCase{"an absolute path of a folder without a client", "<office>"}));

TEST(ClientLock, AClientHeldByAnotherCloseIsRefusedAtOnce) {
  test::CloseRun run;
  test::write_client(run.dir, {});
  const auto before = run.dir.tree();
  LinuxFileSystem other(run.dir.path());
  {
    const auto held = other.try_lock(std::string("ABC") + kCloseLockName);
    ASSERT_TRUE(held);
    run.op.add({"OK"});
    EXPECT_EQ(outcome_words(run.run("abc")), "refused client-being-closed");
    ASSERT_EQ(run.op.requests.size(), 1u);
    EXPECT_EQ(run.op.requests[0].title, "CLOSE CURRENT PERIOD FOR: ABC");
    EXPECT_EQ(run.op.requests[0].text,
              "   This client is being closed at this moment    \r\n(in another window or on "
              "another workstation).\r\nWait until that close has finished.\r\nClick OK to "
              "return to menu");
    auto during = run.dir.tree();
    during.erase("ABC/.CLOSELOCK");
    EXPECT_EQ(during, before);
  }
  // Let go: the lock file is gone and the next close runs.
  EXPECT_EQ(run.dir.tree(), before);
  run.op.add({"Cancel"});
  run.run("ABC");
  EXPECT_EQ(run.op.requests.size(), 2u);
  EXPECT_EQ(run.op.requests[1].title, "CLOSE CURRENT PERIOD FOR: ABC");
  EXPECT_EQ(run.dir.tree(), before);
}

}  // namespace
}  // namespace tq
