// The host's command line: calls in order, the close's code taken as it is.

#include "tqhost/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tq::host {
namespace {

// The program name goes in front because parsing starts after argv[0]. The words are taken by
// value, so the insert leaves the caller's vector alone. Help text goes to a local stream and is
// dropped.
std::optional<Options> parse(std::vector<const char*> words) {
  words.insert(words.begin(), "tqhost");
  std::ostringstream help;
  return parse_command_line(static_cast<int>(words.size()), words.data(), help);
}

// Options are accepted before and after the calls. A close takes the next word as its code, even
// an empty one, and keeps the trailing blank of "ABC ", so the six words outside the options make
// four calls.
TEST(CommandLine, CallsInOrderWithTheirCodes) {
  auto options = parse({"-C", "office", "--script", "-", "close", "", "getcli", "close", "ABC ",
                        "calc", "--transcript", "t.jsonl"});
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->directory, "office");
  EXPECT_EQ(options->script, "-");
  EXPECT_EQ(options->transcript, "t.jsonl");
  ASSERT_EQ(options->calls.size(), 4u);
  EXPECT_EQ(options->calls[0].entry, Call::Entry::kClose);
  EXPECT_EQ(options->calls[0].code, "");  // demo mode
  EXPECT_EQ(options->calls[1].entry, Call::Entry::kGetcli);
  EXPECT_EQ(options->calls[2].code, "ABC ");
  EXPECT_EQ(options->calls[3].entry, Call::Entry::kCalc);
}

TEST(CommandLine, WithoutOptionsTheConsoleAndNoTranscript) {
  auto options = parse({"calc"});
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->directory, "");
  EXPECT_FALSE(options->script.has_value());
  EXPECT_FALSE(options->transcript.has_value());
}

TEST(CommandLine, CodeThatLooksLikeAnOptionFollowsDoubleDash) {
  auto options = parse({"--", "close", "-X"});
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->calls.at(0).code, "-X");
}

// Help gives an empty optional, whereas a usage error throws; a caller can tell the two apart.
TEST(CommandLine, HelpIsNoRun) {
  EXPECT_FALSE(parse({"--help"}).has_value());
}

TEST(CommandLine, UsageErrors) {
  // In {"getcli", "close"} the first call is complete, but the close at the end lacks its code, so
  // the whole line is refused.
  std::vector<std::vector<const char*>> cases = {
      {},
      {"close"},
      {"Calc"},
      {"getcli", "close"},
      {"--script"},
      {"-C"},
      {"--pause-ms", "5", "calc"},
  };
  for (const auto& words : cases) EXPECT_THROW(parse(words), UsageError) << words.size();
}

}  // namespace
}  // namespace tq::host
