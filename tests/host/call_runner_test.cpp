// The calls of a host run: order, returns in the transcript, results as raw bytes.

#include "host/call_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/script/script_mismatch.h"

namespace tq::host {
namespace {

// The three initialisers fill Entries by position: the close entry first, then getcli, then calc.
// Each lambda appends to called through the captured this pointer, so a copy of a Recorded would
// go on writing into the original. Keep it a plain local, and replace single entries on it as the
// failure tests do.
struct Recorded {
  std::vector<std::string> called;
  Entries entries{
      [this](const std::string& code) { called.push_back("close[" + code + "]"); },
      [this] {
        called.push_back("getcli");
        // The length 3 counts A, the byte E9 and the carriage return, so the result holds both a
        // byte above ASCII and a control character.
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
  run_calls({{Call::Entry::kClose, ""},
             {Call::Entry::kGetcli, ""},
             {Call::Entry::kCalc, ""},
             {Call::Entry::kClose, "AB"}},
            recorded.entries, transcript, out);
  EXPECT_EQ(recorded.called, (std::vector<std::string>{"close[]", "getcli", "calc", "close[AB]"}));
  // A close writes nothing here. The other results keep their bytes, E9 and carriage return
  // included, and each gets one newline after it.
  EXPECT_EQ(out.str(), std::string("A\xE9\r\n 1234\n"));
  // The same GETCLI text is escaped in the transcript, and the code AB of the last close does not
  // appear in its return line.
  EXPECT_EQ(log.str(), R"({"op":"return","call":"CLOSEMO"})"
                       "\n"
                       R"({"op":"return","call":"GETCLI","text":"A\u00e9\r"})"
                       "\n"
                       R"({"op":"return","call":"CALCIT","text":" 1234"})"
                       "\n"
                       R"({"op":"return","call":"CLOSEMO"})"
                       "\n");
}

TEST(CallRunner, FailingEntryStopsTheRunWithOneLineNamingIt) {
  struct Case {
    std::function<void(const std::string&)> closemo;
    // A logic_error's text stands alone as the reason, while a runtime_error's text gets the
    // prefix "CLOSEMO failed: ".
    std::string reason;
  } cases[] = {
      {[](const std::string&) { throw std::logic_error("CLOSEMO is not available in this build"); },
       "CLOSEMO is not available in this build"},
      {[](const std::string&) { throw std::runtime_error("out of memory"); },
       "CLOSEMO failed: out of memory"},
  };
  for (const Case& c : cases) {
    Recorded recorded;
    recorded.entries.closemo = c.closemo;
    std::ostringstream out, log;
    Transcript transcript(&log);
    try {
      run_calls({{Call::Entry::kCalc, ""}, {Call::Entry::kClose, "A"}, {Call::Entry::kCalc, ""}},
                recorded.entries, transcript, out);
      ADD_FAILURE() << "the run went on";
    } catch (const CallFailed& error) {
      EXPECT_EQ(error.what(), c.reason);
    }
    // Only the first calc ran, and its output stays written although the run failed afterwards.
    EXPECT_EQ(recorded.called, std::vector<std::string>{"calc"});
    EXPECT_EQ(out.str(), " 1234\n");
  }
}

TEST(CallRunner, ScriptMismatchPassesThrough) {
  Recorded recorded;
  // A mismatch must leave run_calls as its own type; wrapped in CallFailed it would no longer
  // match the EXPECT_THROW below.
  recorded.entries.getcli = []() -> std::string { throw ScriptMismatch("end of script"); };
  std::ostringstream out;
  Transcript transcript;
  EXPECT_THROW(run_calls({{Call::Entry::kGetcli, ""}}, recorded.entries, transcript, out),
               ScriptMismatch);
}

}  // namespace
}  // namespace tq::host
