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

void append_to_mark(CloseContext& ctx, const std::string& text) {
  ctx.attempt([&] {
    auto file = ctx.fs().open(ctx.client_file(kCloseMarkName), Access::kWrite, Share::kExclusive,
                              Creation::kAppend);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    file->write(0, std::span<const std::uint8_t>(bytes, text.size()));
  });
}

}  // namespace

std::string close_mark_start_text(const std::string& client_code,
                                  const std::optional<std::vector<std::uint8_t>>& check_control) {
  return "The close of " + client_code +
         " did not finish: restore the client from its prior copy." + kCrLf +
         std::string(kCheckControlLine) +
         (check_control ? hex_of(*check_control) : std::string(kNoFile)) + kCrLf;
}

std::string close_mark_prior_text(const std::vector<std::string>& prior_files) {
  std::string text;
  for (const auto& name : prior_files) text += std::string(kPriorLine) + name + kCrLf;
  return text + std::string(kPriorComplete) + kCrLf;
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
    if (view == kPriorComplete) {
      mark.prior_complete = true;
    } else if (view.starts_with(kPriorLine)) {
      mark.prior_files.emplace_back(view.substr(kPriorLine.size()));
    } else if (view.starts_with(kCheckControlLine)) {
      const std::string_view value = view.substr(kCheckControlLine.size());
      if (value == kNoFile) {
        mark.check_control_saved = true;
      } else if (auto bytes = bytes_of(value)) {
        mark.check_control_saved = true;
        mark.check_control = std::move(bytes);
      }
    }
  }
  return mark;
}

void refuse_interrupted_close(CloseContext& ctx) {
  if (!ctx.fs().attributes(ctx.client_file(kCloseMarkName))) return;
  refuse_close(ctx,
               refusal_text("The last close of this client did not finish",
                            "and its books may be partly closed.",
                            std::string("Restore the client from its prior copy (tqdata restore)") +
                                kCrLf + "before you close it again."),
               Refusal::kLastCloseUnfinished);
}

void mark_close_started(CloseContext& ctx) {
  if (ctx.demo()) return;
  std::optional<std::vector<std::uint8_t>> check_control;
  ctx.attempt([&] {
    check_control.reset();
    std::unique_ptr<File> file;
    try {
      file = ctx.fs().open(ctx.client_file("\\CHECK.CTL"), Access::kRead, Share::kExclusive,
                           Creation::kOpenExisting);
    } catch (const Failure& failure) {
      if (failure.code() == code::kFileNotFound) return;
      throw;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()));
    file->read(0, bytes);
    check_control = std::move(bytes);
  });
  append_to_mark(ctx, close_mark_start_text(ctx.lib.client_code, check_control));
}

void mark_restore_point_complete(CloseContext& ctx, const std::vector<std::string>& copied) {
  if (ctx.demo()) return;
  append_to_mark(ctx, close_mark_prior_text(copied));
}

void remove_close_mark(CloseContext& ctx) {
  if (ctx.demo()) return;
  ctx.attempt([&] { ctx.fs().remove(ctx.client_file(kCloseMarkName)); });
}

}  // namespace tq
