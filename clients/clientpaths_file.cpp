/*
 * Reads, extends and rewrites a small text file, turning a Failure into an empty result or a write
 * that is passed over, so callers need not catch it. The file is opened anew in each operation and
 * no state is kept between calls. Reading accepts LF as well as CR LF, while both writers end
 * their lines with CR LF.
 */
#include "clients/clientpaths_file.h"

#include <memory>
#include <span>

#include "platform/failure.h"

namespace tq {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::uint64_t clientpaths_length(FileSystem& files) {
  try {
    return files.open(kClientPathsName, Access::kRead, Share::kShared, Creation::kOpenOrCreate)
        ->size();
  } catch (const Failure&) {
    return 0;
  }
}

std::vector<std::string> read_clientpaths(FileSystem& files) {
  try {
    auto file =
        files.open(kClientPathsName, Access::kRead, Share::kShared, Creation::kOpenExisting);
    std::string text(file->size(), '\0');
    auto got = file->read(0, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
    // A read that returns fewer bytes than the size must not leave NULs behind in the last line.
    text.resize(got);
    return split_text_lines(text);
  } catch (const Failure&) {
    return {};
  }
}

void append_clientpaths_line(FileSystem& files, const std::string& line) {
  try {
    auto file = files.open(kClientPathsName, Access::kReadWrite, Share::kShared, Creation::kAppend);
    std::string text = line + std::string(kLineEnd);
    // A last line left without its line end would swallow the new one.
    const auto size = file->size();
    // Starting from LF means an empty file gets no leading line end. A file holding just AB gets
    // CR LF, the new line and CR LF, written at offset 2.
    std::uint8_t last = '\n';
    if (size > 0) file->read(size - 1, {&last, 1});
    if (last != '\n') text = std::string(kLineEnd) + text;
    file->write(size, bytes_of(text));
  } catch (const Failure&) {
  }
}

void rewrite_clientpaths(FileSystem& files, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + std::string(kLineEnd);
  try {
    auto file =
        files.open(kClientPathsName, Access::kWrite, Share::kShared, Creation::kCreateOrTruncate);
    file->write(0, bytes_of(text));
  } catch (const Failure&) {
  }
}

std::vector<std::string> split_text_lines(std::string_view text) {
  std::vector<std::string> lines;
  // A, CR, LF, LF, B gives A, an empty line and B. After a final LF the rest is empty, which ends
  // the loop without an extra line.
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return lines;
}

}  // namespace tq
