#include "context/close_mark.h"

#include <fmt/format.h>

#include <sstream>

#include "context/close_context.h"
#include "context/refusal.h"

namespace tq {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr std::string_view kCheckControlLine = "CHECK.CTL ";
constexpr std::string_view kNoFile = "none";
constexpr std::string_view kPriorLine = "PRIOR ";
constexpr std::string_view kPriorComplete = "PRIOR COPIED";
constexpr std::string_view kDefaultClientLine = "DEFAULT.I1 ";
constexpr std::string_view kStaged = "STAGED";
constexpr std::string_view kNewLine = "NEW ";
constexpr std::string_view kRemoveLine = "REMOVE ";
constexpr std::string_view kReplaceLine = "REPLACE ";
constexpr std::string_view kOfficeWord = "OFFICE ";
constexpr std::string_view kClosedLine = "CLOSED ";
constexpr std::string_view kCommit = "COMMIT";

std::string hex_of(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::uint8_t b : bytes) text += fmt::format("{:02X}", b);
  return text;
}

std::optional<std::vector<std::uint8_t>> bytes_of(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    for (char c : hex.substr(i, 2)) {
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

std::string hex_or_none(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return bytes ? hex_of(*bytes) : std::string(kNoFile);
}

// The saved bytes of a "NAME hex" line: none for "none", nothing for what is no hex.
bool read_saved(std::string_view value, std::optional<std::vector<std::uint8_t>>& saved) {
  if (value == kNoFile) {
    saved.reset();
    return true;
  }
  auto bytes = bytes_of(value);
  if (!bytes) return false;
  saved = std::move(bytes);
  return true;
}

std::string file_line(std::string_view word, const MarkedFile& file) {
  return std::string(word) + (file.office ? std::string(kOfficeWord) : std::string()) + file.name +
         kCrLf;
}

MarkedFile marked_file(std::string_view rest) {
  if (rest.starts_with(kOfficeWord)) return {true, std::string(rest.substr(kOfficeWord.size()))};
  return {false, std::string(rest)};
}

std::optional<std::vector<std::uint8_t>> read_whole(CloseContext& ctx, const std::string& path) {
  std::optional<std::vector<std::uint8_t>> saved;
  ctx.attempt([&] {
    saved.reset();
    std::unique_ptr<File> file;
    try {
      file =
          ctx.platform.files.open(path, Access::kRead, Share::kExclusive, Creation::kOpenExisting);
    } catch (const Failure& failure) {
      if (failure.code() == code::kFileNotFound) return;
      throw;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()));
    file->read(0, bytes);
    saved = std::move(bytes);
  });
  return saved;
}

}  // namespace

std::string close_mark_start_text(const std::string& client_code,
                                  const std::optional<std::vector<std::uint8_t>>& check_control,
                                  const std::optional<std::vector<std::uint8_t>>& default_client) {
  return "The close of " + client_code +
         " did not finish: the next close of it finishes or clears it away." + kCrLf +
         std::string(kStaged) + kCrLf + std::string(kCheckControlLine) +
         hex_or_none(check_control) + kCrLf + std::string(kDefaultClientLine) +
         hex_or_none(default_client) + kCrLf;
}

std::string close_mark_prior_text(const std::vector<std::string>& prior_files) {
  std::string text;
  for (const auto& name : prior_files) text += std::string(kPriorLine) + name + kCrLf;
  return text + std::string(kPriorComplete) + kCrLf;
}

std::string close_mark_new_files_text(const std::vector<MarkedFile>& files) {
  std::string text;
  for (const auto& file : files) text += file_line(kNewLine, file);
  return text;
}

std::string close_mark_commit_text(const std::vector<MarkedFile>& removed,
                                   const std::vector<MarkedFile>& replaced,
                                   const std::string& closed_period,
                                   const std::string& new_processing_date) {
  std::string text;
  for (const auto& file : removed) text += file_line(kRemoveLine, file);
  for (const auto& file : replaced) text += file_line(kReplaceLine, file);
  text += std::string(kClosedLine) + closed_period + " " + new_processing_date + kCrLf;
  return text + std::string(kCommit) + kCrLf;
}

CloseMark parse_close_mark(const std::string& text) {
  CloseMark mark;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    } else if (lines.eof()) {
      break;  // a line cut short by a stop while it was written
    }
    const std::string_view view(line);
    if (view == kStaged) {
      mark.staged = true;
    } else if (view == kCommit) {
      mark.committed = true;
    } else if (view.starts_with(kNewLine)) {
      mark.new_files.push_back(marked_file(view.substr(kNewLine.size())));
    } else if (view.starts_with(kRemoveLine)) {
      mark.removed.push_back(marked_file(view.substr(kRemoveLine.size())));
    } else if (view.starts_with(kReplaceLine)) {
      mark.replaced.push_back(marked_file(view.substr(kReplaceLine.size())));
    } else if (view.starts_with(kClosedLine)) {
      const std::string_view rest = view.substr(kClosedLine.size());
      const auto blank = rest.find(' ');
      mark.closed_period = std::string(rest.substr(0, blank));
      if (blank != std::string_view::npos) mark.new_processing_date = rest.substr(blank + 1);
    } else if (view.starts_with(kDefaultClientLine)) {
      mark.default_client_saved =
          read_saved(view.substr(kDefaultClientLine.size()), mark.default_client);
    } else if (view == kPriorComplete) {
      mark.prior_complete = true;
    } else if (view.starts_with(kPriorLine)) {
      mark.prior_files.emplace_back(view.substr(kPriorLine.size()));
    } else if (view.starts_with(kCheckControlLine)) {
      mark.check_control_saved =
          read_saved(view.substr(kCheckControlLine.size()), mark.check_control);
    }
  }
  return mark;
}

void append_to_close_mark(CloseContext& ctx, const std::string& text) {
  const std::string path = ctx.client_file(kCloseMarkName);
  ctx.marked = true;  // whatever part of it reaches the disk is this close's
  ctx.attempt([&] {
    const bool made = !ctx.platform.files.attributes(path);
    auto file = ctx.platform.files.open(path, Access::kWrite, Share::kExclusive, Creation::kAppend);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    file->write(0, std::span<const std::uint8_t>(bytes, text.size()));
    file->sync();
    if (made) ctx.platform.files.sync_path(ctx.client_file(""));
  });
}

void mark_close_started(CloseContext& ctx) {
  if (ctx.demo()) return;
  const auto check_control = read_whole(ctx, ctx.client_file("\\CHECK.CTL"));
  const auto default_client = read_whole(ctx, kDefaultClientFile);
  append_to_close_mark(ctx,
                       close_mark_start_text(ctx.lib.client_code, check_control, default_client));
}

void mark_restore_point_complete(CloseContext& ctx, const std::vector<std::string>& copied) {
  if (ctx.demo()) return;
  ctx.prior_copies = copied;
  append_to_close_mark(ctx, close_mark_prior_text(copied));
}

void remove_close_mark(CloseContext& ctx) {
  if (ctx.demo()) return;
  ctx.attempt([&] {
    const std::string path = ctx.client_file(kCloseMarkName);
    if (!ctx.platform.files.attributes(path)) return;
    ctx.platform.files.remove(path);
    ctx.platform.files.sync_path(ctx.client_file(""));
  });
}

}  // namespace tq
