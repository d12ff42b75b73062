#pragma once
// The client list file "clientpaths" in the current directory: a text file of
// lines ended by CR LF, one client per line ("code * name"). Every failure on it
// is passed over: a file that cannot be read reads as empty, a write that fails
// leaves the file as it was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tq {

inline constexpr const char* kClientPathsName = "clientpaths";

// The file's length, creating it empty when it is missing; 0 when it cannot be opened.
std::uint64_t clientpaths_length(FileSystem& files);

// The file's lines, without their line ends.
std::vector<std::string> read_clientpaths(FileSystem& files);

// Appends one line and its CR LF, creating the file when it is missing; a last
// line without its line end is ended first.
void append_clientpaths_line(FileSystem& files, const std::string& line);

// Creates or truncates the file and writes the lines, each ended by CR LF.
void rewrite_clientpaths(FileSystem& files, const std::vector<std::string>& lines);

// Splits a text into lines. A line ends at LF, a CR before the LF belongs to the
// line end; a last line without a line end counts, nothing after a final line end does.
std::vector<std::string> split_text_lines(std::string_view text);

}  // namespace tq
