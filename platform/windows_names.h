#pragma once
// How the library's file names are read, as Windows reads them; both file layers
// follow these rules (Linux applies them itself, Win32 leaves to the system only
// what the system does the same way).
//
// - Backslashes and slashes separate components; an empty component and "." name
//   the directory they are in, ".." its parent.
// - Trailing blanks and periods of the last component are dropped ("GLCOA." is
//   GLCOA); a last component of nothing else names the directory it is in.
// - Directory components lose their trailing blanks and periods too, so that a
//   client code padded with blanks ("A   \CLIENT.") names the client's directory.
//   A directory component of blanks and periods only ("   ", "...") is kept as
//   written, as Windows keeps it: it names a directory of that name, never the one
//   above it.
// - Letter case is ignored (ASCII letters only, platform/ascii.h).
// - In the last component of a listing's pattern, * matches any run of characters
//   and ? any one; a pattern ending in ".*" also matches names without a period
//   ("*.*" matches everything, "gl*.*" GLCOA).
// - Listings are in the order of a case-blind comparison of bytes, unsigned (a
//   byte above 127 sorts after every ASCII character), ties broken by the bytes.

#include <string>
#include <string_view>
#include <vector>

namespace tq::windows_names {

constexpr bool is_separator(char c) {
  return c == '\\' || c == '/';
}

// A component followed by a separator, as the library means it.
std::string directory_component(std::string_view written);
// The last component as Windows reads it: trailing blanks and periods dropped.
std::string last_component(std::string_view written);

// The folder part of a name as written, its last separator kept ("MAPLE\" of
// "MAPLE\GLCOA"); empty for a name without a separator.
std::string_view folder_part(std::string_view path);

// The components a name walks through, from where it starts: empty components and
// "." gone, ".." kept, each component read by the rules above.
std::vector<std::string> components(std::string_view path);
// The same, as parts of `path` (each component is one), for callers that only
// look at them.
std::vector<std::string_view> component_views(std::string_view path);

// The name for the system's own calls: directory components as the library means
// them, everything else as written (the system reads it the same way).
std::string system_name(std::string_view path);

bool matches_wildcard(std::string_view pattern, std::string_view name);

// Whether a comes before b in a listing.
bool listed_before(std::string_view a, std::string_view b);

}  // namespace tq::windows_names
