/*
 * Runs two path helpers over tables of literal cases: one strips padding from directory names, the
 * other matches a name against a pattern regardless of letter case. A failing row prints its
 * inputs.
 */
#include "platform/windows_names.h"

#include <gtest/gtest.h>

namespace tq::windows_names {
namespace {

TEST(WindowsNames, SystemNamesLoseThePaddingOfDirectoriesOnly) {
  struct Case {
    const char* library;
    const char* system;
  };
  // Trailing dots and blanks go from a directory, but a component made only of them stays, as the
  // third and fourth rows show.
  const Case cases[] = {
      {"A   \\CLIENT.", "A\\CLIENT."},  // the system reads the last component itself
      {"C:\\DATA. \\ABC  \\GLCOA ", "C:\\DATA\\ABC\\GLCOA "},
      {"   \\CLIENT.", "   \\CLIENT."},
      {"..\\.\\x", "..\\.\\x"},
      {"\\\\server\\share\\x", "\\\\server\\share\\x"},
      {"ABC/GLCOA", "ABC/GLCOA"},
  };
  for (const auto& c : cases) EXPECT_EQ(system_name(c.library), c.system) << c.library;
}

TEST(WindowsNames, Wildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // "*.*" needs no dot in the name, while each "?" takes exactly one character.
  const Case cases[] = {
      {"*.*", "GLCOA", true},
      {"*.*", "A.B.C", true},
      {"gl*.*", "glcoa", true},
      {"GL*.CTL", "gltran.ctl", true},
      {"*GL*A", "XGLGLA", true},
      {"*GL*A", "XGLGLB", false},
      {"note?.txt", "NOTE1.TXT", true},
      {"note?.txt", "note.txt", false},
      {"note?.txt", "note12.txt", false},
      {"*", "", true},
      {"?", "", false},
      {"GLCOA.*", "GLCOA", true},
      {"GLCOA.*", "GLCOAX", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches_wildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace tq::windows_names
