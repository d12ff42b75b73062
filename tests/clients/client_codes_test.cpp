#include "clients/client_codes.h"

#include <gtest/gtest.h>

#include "clients/clientpaths_file.h"

namespace tq {
namespace {

TEST(ClientCodes, OrderFoldsOnlyLettersToUpperCase) {
  EXPECT_TRUE(code_less("a2", "B1"));
  EXPECT_FALSE(code_less("B1", "a2"));
  EXPECT_FALSE(code_less("ab", "AB"));
  EXPECT_FALSE(code_less("AB", "ab"));
  EXPECT_TRUE(code_less("B", "B1"));    // a prefix sorts first
  EXPECT_TRUE(code_less("B ", "B1"));   // padding blanks sort before digits
  EXPECT_TRUE(code_less("z", "_"));     // 'z' counts as 'Z' (0x5A), below '_' (0x5F)
  EXPECT_TRUE(code_less("Z", "\xC4"));  // bytes above 0x7F compare unsigned
}

TEST(ClientCodes, ContainsIgnoresCaseAndEmptyTextMatchesNothing) {
  EXPECT_TRUE(code_contains("ABC1", "bc"));
  EXPECT_TRUE(code_contains("abc1", "BC1"));
  EXPECT_FALSE(code_contains("ABC1", "CB"));
  EXPECT_FALSE(code_contains("ABC1", ""));
  EXPECT_FALSE(code_contains("", ""));
}

TEST(ClientCodes, CodeTakenOutOfText) {
  EXPECT_EQ(code_from_text("AB   *  Name"), "AB");
  EXPECT_EQ(code_from_text("  AB *x*y"), "  AB");  // leading blanks stay
  EXPECT_EQ(code_from_text("AB  "), "AB  ");       // no asterisk: unchanged
  EXPECT_EQ(code_from_text("*"), "");
  EXPECT_EQ(code_from_text(""), "");
}

TEST(ClientPathsLines, LineEnds) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},  // last line without its line end
      {"A\nB\n", {"A", "B"}},  // lone LF
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},
      {"\r\n", {""}},
      {"A\rB\r\n", {"A\rB"}},  // a CR inside a line is text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_text_lines(c.text), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace tq
