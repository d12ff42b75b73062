#pragma once
// One table of cases for the way a file layer reads the library's names, run
// against the Linux layer (tests/platform) and, under Wine, the Win32 one
// (tests/win32): both must find the same file for every name, and list the same
// entries in the same order.

#include <string_view>

namespace tq::test::name_rules {

// The files of the fixture, under its directory: a path with '/' between
// components, and its contents.
struct FixtureFile {
  const char* path;
  const char* contents;
};
inline constexpr FixtureFile kFiles[] = {
    {"CLIENT", "office"},     {"ABC/GLCOA", "coa"}, {"ABC/GLTRAN.CTL", "control"},
    {"A/CLIENT", "client A"}, {"L/note02.txt", ""}, {"L/NOTE01.TXT", ""},
    {"L/glcoa", ""},          {"L/Zeta", ""},       {"L/_x", ""},
    {"L/\xE9t\xE9", ""},      {"L/Sub/inside", ""},
};

// A name opened for reading, relative to the fixture's directory, and the
// contents of the file it finds (nullptr: none is found).
struct OpenCase {
  const char* name;
  const char* contents;
};
inline constexpr OpenCase kOpened[] = {
    {"CLIENT", "office"},
    {"ABC\\GLCOA.", "coa"},  // a trailing period: no extension
    {"abc\\glcoa", "coa"},   // letter case ignored
    {"ABC\\gltran.ctl", "control"},
    {"ABC\\GLCOA. .", "coa"},
    {"ABC/GLCOA", "coa"},
    {"ABC\\.\\GLCOA", "coa"},
    {"ABC\\..\\CLIENT", "office"},
    {"A   \\CLIENT.", "client A"},  // a client code padded with blanks
    {"a. \\client", "client A"},
    // A directory component of blanks or periods only names a directory of its
    // own, never the one it is in.
    {"   \\CLIENT.", nullptr},
    {"...\\CLIENT.", nullptr},
    {"ABC\\GLCOA.CTL", nullptr},
    {"ABC\\GLTRAN", nullptr},
};

// A pattern listed, relative to the fixture's directory, and the names listed in
// their order, each followed by a blank.
struct ListCase {
  const char* pattern;
  const char* names;
};
inline constexpr ListCase kListed[] = {
    // Case-blind, and a byte above 127 after every ASCII character.
    {"L\\*.*", "glcoa NOTE01.TXT note02.txt Sub Zeta _x \xE9t\xE9 "},
    {"L\\*", "glcoa NOTE01.TXT note02.txt Sub Zeta _x \xE9t\xE9 "},
    {"l\\NOTE*.*", "NOTE01.TXT note02.txt "},
    {"L\\note0?.TXT", "NOTE01.TXT note02.txt "},
    {"L\\gl*.*", "glcoa "},  // ".*" also matches a name without a period
    {"L\\*a", "glcoa Zeta "},
    {"L\\x*", ""},
    {"missing\\*.*", ""},
};

}  // namespace tq::test::name_rules
