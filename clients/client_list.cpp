#include "clients/client_list.h"

#include <algorithm>
#include <numeric>

#include "clients/client_codes.h"
#include "clients/client_file.h"
#include "clients/clientpaths_file.h"
#include "platform/failure.h"
#include "records/fields.h"

namespace tq {

namespace {

const std::string kSeparator = " * ";

std::string client_name_or_blank(const std::optional<ClientFileProbe>& probe) {
  return probe ? probe->name : blank_client_name();
}

}  // namespace

ClientList::ClientList(FileSystem& files, std::vector<std::string>& code_fields,
                       std::vector<std::string>& name_fields)
    : files_(files), codes_(code_fields), names_(name_fields) {}

void ClientList::build() {
  count_ = 0;
  longest_code_ = 0;
  scanned_ = false;
  if (clientpaths_length(files_) > 0) {
    read_clientpaths_entries();
  } else {
    scan_directory();
  }
}

void ClientList::read_clientpaths_entries() {
  for (const auto& line : read_clientpaths(files_)) {
    // Only the code is taken from the line; the name after the asterisk is ignored and read afresh
    // from the client file.
    auto code = trim(text_before_asterisk(line));
    // A blank line is an entry with an empty code; it probes no file.
    auto name = client_name_or_blank(probe_client_file(files_, code));
    longest_code_ = std::max(longest_code_, code.size());
    append_entry(code, name);
  }
}

void ClientList::scan_directory() {
  scanned_ = true;
  std::vector<DirEntry> entries;
  try {
    entries = files_.list("*.*");
  } catch (const Failure&) {
  }
  for (const auto& entry : entries) {
    if (!entry.directory || entry.hidden || entry.system) continue;
    auto probe = probe_client_file(files_, entry.name);
    // A client file that could not be opened is not listed; it is left alone.
    if (!probe) continue;
    if (!probe->present) continue;  // no client lives here, and nothing is left here
    if (probe->length == 0) {
      // An empty client file: no client lives here.
      try {
        files_.remove(client_file_name(entry.name));
      } catch (const Failure&) {
      }
      continue;
    }
    longest_code_ = std::max(longest_code_, entry.name.size());
    append_entry(entry.name, " " + probe->name);
  }
  for (std::size_t i = 0; i < count_; ++i) codes_[i] = fixed_width(codes_[i], longest_code_);
}

void ClientList::append_entry(std::string code_field, std::optional<std::string> name_field) {
  if (codes_.size() <= count_) codes_.resize(count_ + 1);
  if (names_.size() <= count_) names_.resize(count_ + 1);
  codes_[count_] = std::move(code_field);
  if (name_field) names_[count_] = std::move(*name_field);
  ++count_;
}

void ClientList::sort() {
  std::vector<std::size_t> order(count_);
  std::iota(order.begin(), order.end(), 0);
  // Sorting positions instead of strings keeps each name with its code, and entries with equal
  // codes stay in their earlier order. C, A, B gives the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return code_less(codes_[a], codes_[b]);
  });
  std::vector<std::string> codes, names;
  for (auto i : order) {
    codes.push_back(std::move(codes_[i]));
    names.push_back(std::move(names_[i]));
  }
  std::move(codes.begin(), codes.end(), codes_.begin());
  std::move(names.begin(), names.end(), names_.begin());
}

std::vector<std::string> ClientList::display_lines() const {
  std::vector<std::string> lines;
  lines.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) {
    lines.push_back(fixed_width(codes_[i], longest_code_) + kSeparator + names_[i]);
  }
  return lines;
}

std::optional<std::size_t> ClientList::search(const std::string& text) const {
  if (text.empty()) return std::nullopt;
  // A whole-code match wins over position: for AB, with XAB listed before AB, this pass returns AB
  // and the looser pass below is not reached.
  for (std::size_t i = 0; i < count_; ++i) {
    if (codes_equal(trim(text_before_asterisk(codes_[i])), trim(text))) return i;
  }
  for (std::size_t i = 0; i < count_; ++i) {
    if (code_contains(text_before_asterisk(codes_[i]), text)) return i;
  }
  return std::nullopt;
}

bool ClientList::add_typed_client(const std::string& code) {
  auto probe = probe_client_file(files_, code);
  if (!probe || probe->length == 0) return false;
  auto line = code + kSeparator + probe->name;
  // The whole line goes into the code field, which is why search cuts at the asterisk;
  // longest_code_ stays as it was.
  append_entry(line, std::nullopt);
  append_clientpaths_line(files_, line);
  return true;
}

void ClientList::save_scanned() {
  std::vector<std::string> lines;
  lines.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) lines.push_back(codes_[i] + kSeparator + names_[i]);
  rewrite_clientpaths(files_, lines);
}

}  // namespace tq
