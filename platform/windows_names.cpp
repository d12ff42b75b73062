#include "platform/windows_names.h"

#include <algorithm>

#include "platform/ascii.h"

namespace tq::windows_names {

namespace {

std::string_view without_trailing_blanks_and_periods(std::string_view text) {
  const auto end = text.find_last_not_of(". ");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Iterative matcher with one backtrack point, the last '*'.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || same_ignoring_case(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string directory_component(std::string_view written) {
  const std::string_view kept = without_trailing_blanks_and_periods(written);
  return std::string(kept.empty() ? written : kept);
}

std::string last_component(std::string_view written) {
  return std::string(without_trailing_blanks_and_periods(written));
}

std::string_view folder_part(std::string_view path) {
  const auto cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

std::vector<std::string_view> component_views(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  for (;;) {
    const auto end =
        std::find_if(path.begin() + static_cast<std::ptrdiff_t>(begin), path.end(), is_separator);
    const std::size_t length = static_cast<std::size_t>(end - path.begin()) - begin;
    const std::string_view written = path.substr(begin, length);
    const bool last = end == path.end();
    std::string_view part = written;
    if (written != "..") {
      const std::string_view kept = without_trailing_blanks_and_periods(written);
      // A directory component of blanks and periods alone stays as written.
      part = last || !kept.empty() ? kept : written;
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    if (last) return parts;
    begin += length + 1;
  }
}

std::vector<std::string> components(std::string_view path) {
  const auto views = component_views(path);
  return {views.begin(), views.end()};
}

std::string system_name(std::string_view path) {
  std::string name;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!is_separator(path[i])) continue;
    name += directory_component(path.substr(begin, i - begin));
    name += path[i];
    begin = i + 1;
  }
  name += path.substr(begin);
  return name;
}

bool matches_wildcard(std::string_view pattern, std::string_view name) {
  if (wildcard_match(pattern, name)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         wildcard_match(pattern.substr(0, pattern.size() - 2), name);
}

bool listed_before(std::string_view a, std::string_view b) {
  const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return same_ignoring_case(x, y); });
  if (pa == a.end() || pb == b.end()) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // the same but for letter case: by the bytes
  }
  return static_cast<unsigned char>(ascii_upper(*pa)) <
         static_cast<unsigned char>(ascii_upper(*pb));
}

}  // namespace tq::windows_names
