#pragma once
// A close context over real files in a temporary directory, for the client "ABC",
// with an operator that answers every message box with its first button.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "context/close_context.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/quiet_operator.h"
#include "tests/support/temp_dir.h"

namespace tq::test {

struct CloseFixture {
  explicit CloseFixture(FileSystem* files_override = nullptr)
      : platform{files_override ? *files_override : files, ui} {
    dir.mkdir("ABC");
    lib.client_code = "ABC";
    ctx.arm_trap();
  }

  // Files of the client directory; names are matched without regard to case, as
  // the library matches them.
  std::string real_path(const std::string& name) const { return files.resolve("ABC\\" + name); }
  std::vector<std::uint8_t> read(const std::string& name) const {
    std::ifstream in(real_path(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    dir.write("ABC/" + name, bytes);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(real_path(name)); }

  TempDir dir;
  LinuxFileSystem files{dir.path()};
  QuietOperator ui;
  Platform platform;
  LibraryValues lib;
  CloseContext ctx{platform, lib};
};

// Records laid end to end, as a record file holds them.
inline std::vector<std::uint8_t> join(const std::vector<std::vector<std::uint8_t>>& records) {
  std::vector<std::uint8_t> bytes;
  for (const auto& record : records) bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

// An 8-byte index entry: key, then the record number.
inline std::vector<std::uint8_t> index_entry(const std::string& key, std::int16_t record_number) {
  std::vector<std::uint8_t> entry(8, ' ');
  std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 6), entry.begin());
  const auto value = static_cast<std::uint16_t>(record_number);
  entry[6] = static_cast<std::uint8_t>(value & 0xFF);
  entry[7] = static_cast<std::uint8_t>(value >> 8);
  return entry;
}

// Record n (from 1) of a file's bytes.
inline std::vector<std::uint8_t> record_of(const std::vector<std::uint8_t>& bytes, std::size_t n,
                                           std::size_t length) {
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>((n - 1) * length);
  return {begin, begin + static_cast<std::ptrdiff_t>(length)};
}

}  // namespace tq::test
