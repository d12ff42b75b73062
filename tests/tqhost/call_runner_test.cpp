// The calls of a host run: order, returns in the transcript, results as raw bytes.

#include "tqhost/call_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tqhost/exit_status.h"
#include "tqhost/script/script_mismatch.h"

namespace tq::host {
namespace {

// The entries capture this, so a Recorded has to stay where it was built: the lambdas of a copy
// would still push into the first object's called. A test that replaces an entry also loses its
// push, so called then lists just the entries left as they were.
struct Recorded {
  std::vector<std::string> called;
  // An empty code ends as demo and any other code as completed, so "" and "AB" give the two
  // different outcomes in the transcript below.
  Entries entries{
      [this](const std::string& code) {
        called.push_back("close[" + code + "]");
        return CloseOutcome::completed(code.empty());
      },
      [this] {
        called.push_back("getcli");
        // The three bytes are a letter, one above ASCII and a carriage return, so a result that is
        // trimmed or re-encoded on its way out shows up.
        return std::string("A\xE9\r", 3);
      },
      [this] {
        called.push_back("calc");
        return std::string(" 1234");
      },
  };
};

TEST(CallRunner, RunsInOrderAndWritesReturnsAndRawResults) {
  Recorded recorded;
  std::ostringstream out, log;
  Transcript transcript(&log);
  EXPECT_EQ(run_calls({{Call::Entry::kClose, ""},
                       {Call::Entry::kGetcli, ""},
                       {Call::Entry::kCalc, ""},
                       {Call::Entry::kClose, "AB"}},
                      recorded.entries, transcript, out),
            kExitOk);
  EXPECT_EQ(recorded.called, (std::vector<std::string>{"close[]", "getcli", "calc", "close[AB]"}));
  // Each text result is followed by one newline and otherwise untouched, while the two closes
  // write nothing here: their outcome goes to the transcript alone.
  EXPECT_EQ(out.str(), std::string("A\xE9\r\n 1234\n"));
  EXPECT_EQ(log.str(), R"({"op":"return","call":"CLOSEMO","outcome":"demo"})"
                       "\n"
                       R"({"op":"return","call":"GETCLI","text":"A\u00e9\r"})"
                       "\n"
                       R"({"op":"return","call":"CALCIT","text":" 1234"})"
                       "\n"
                       R"({"op":"return","call":"CLOSEMO","outcome":"completed"})"
                       "\n");
}

TEST(CallRunner, CloseReturnSaysHowTheCloseEnded) {
  struct Case {
    CloseOutcome outcome;
    const char* fields;  // after "call":"CLOSEMO"
    int status;
  } cases[] = {
      {CloseOutcome::completed(false), R"("outcome":"completed")", kExitOk},
      {CloseOutcome::completed(true), R"("outcome":"demo")", kExitOk},
      {CloseOutcome::cancelled(Question::kNewProcessingDate),
       R"("outcome":"cancelled","question":"new-processing-date")", kExitCancelled},
      {CloseOutcome::refused(Refusal::kJournalOutOfBalance),
       R"("outcome":"refused","refusal":"journal-out-of-balance")", kExitRefused},
      {CloseOutcome::error_trap(76, "FINDCOA:move amounts\xE9"),
       R"("outcome":"error","code":76,"step":"FINDCOA:move amounts\u00e9")", kExitErrorTrap},
  };
  for (const Case& c : cases) {
    Recorded recorded;
    // The lambda holds c by reference, which is enough because it is called within this turn of
    // the loop.
    recorded.entries.closemo = [&](const std::string&) { return c.outcome; };
    std::ostringstream out, log;
    Transcript transcript(&log);
    EXPECT_EQ(run_calls({{Call::Entry::kClose, "A"}}, recorded.entries, transcript, out), c.status);
    EXPECT_EQ(log.str(), std::string(R"({"op":"return","call":"CLOSEMO",)") + c.fields + "}\n");
  }
}

// The gravest end stands second, with a refusal before it and a cancel and a completed close after
// it, so taking the first or the last status would fail.
TEST(CallRunner, StatusIsThatOfTheGravestEndOfSeveralCloses) {
  const std::vector<CloseOutcome> ends = {
      CloseOutcome::refused(Refusal::kPayrollNotUpdated),
      CloseOutcome::error_trap(61, "UPDATECIP"),
      CloseOutcome::cancelled(Question::kConfirmation),
      CloseOutcome::completed(false),
  };
  Recorded recorded;
  std::size_t next = 0;
  // at() throws on a fifth call, so a close that is run twice cannot go unnoticed.
  recorded.entries.closemo = [&](const std::string&) { return ends.at(next++); };
  std::ostringstream out;
  Transcript transcript;
  const std::vector<Call> four(4, Call{Call::Entry::kClose, "A"});
  EXPECT_EQ(run_calls(four, recorded.entries, transcript, out), kExitErrorTrap);
  EXPECT_EQ(next, 4u);  // a close that did not complete does not stop the calls after it
}

// The text of a logic_error is taken as it is, while a runtime_error gets the entry's name in
// front: "out of memory" becomes "CLOSEMO failed: out of memory".
TEST(CallRunner, FailingEntryStopsTheRunWithOneLineNamingIt) {
  struct Case {
    std::function<CloseOutcome(const std::string&)> closemo;
    std::string reason;
  } cases[] = {
      {[](const std::string&) -> CloseOutcome {
         throw std::logic_error("CLOSEMO is not available in this build");
       },
       "CLOSEMO is not available in this build"},
      {[](const std::string&) -> CloseOutcome { throw std::runtime_error("out of memory"); },
       "CLOSEMO failed: out of memory"},
  };
  for (const Case& c : cases) {
    Recorded recorded;
    recorded.entries.closemo = c.closemo;
    std::ostringstream out, log;
    Transcript transcript(&log);
    try {
      // The close stands between two calcs: the first one's result must already be written when
      // the close throws, and the second would add another "calc" and another " 1234" if the run
      // went on.
      run_calls({{Call::Entry::kCalc, ""}, {Call::Entry::kClose, "A"}, {Call::Entry::kCalc, ""}},
                recorded.entries, transcript, out);
      // ADD_FAILURE records the failure without leaving the test, so the checks after the catch
      // still run.
      ADD_FAILURE() << "the run went on";
    } catch (const CallFailed& error) {
      EXPECT_EQ(error.what(), c.reason);
    }
    EXPECT_EQ(recorded.called, std::vector<std::string>{"calc"});
    EXPECT_EQ(out.str(), " 1234\n");
  }
}

// Exceptions of the kinds tested above arrive as CallFailed; this one must reach the caller with
// its own type.
TEST(CallRunner, ScriptMismatchPassesThrough) {
  Recorded recorded;
  recorded.entries.getcli = []() -> std::string { throw ScriptMismatch("end of script"); };
  std::ostringstream out;
  Transcript transcript;
  EXPECT_THROW(run_calls({{Call::Entry::kGetcli, ""}}, recorded.entries, transcript, out),
               ScriptMismatch);
}

}  // namespace
}  // namespace tq::host
