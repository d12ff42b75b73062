#pragma once
// Random-access record files known by slot numbers 1 to 10, as the close uses them.
// Records are numbered from 1; record n starts at (n - 1) * record length. Reading
// a record wholly or partly past the end gives zero bytes for what is missing;
// writing past the end extends the file.
//
// Failures: slot outside 1..10 or not open -> 52; opening a slot in use -> 55;
// record number below 1 -> 63; anything the file system reports passes through.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tq {

using Bytes = std::vector<std::uint8_t>;

class FileSlots {
 public:
  static constexpr int kSlots = 10;

  explicit FileSlots(FileSystem& fs) : fs_(fs) {}

  // Opens path under slot with the record length. Creation defaults to "create
  // empty when missing"; share defaults to "no other opener".
  void open(int slot, const std::string& path, int record_length,
            Access access = Access::kReadWrite, Share share = Share::kExclusive,
            Creation creation = Creation::kOpenOrCreate);
  bool is_open(int slot) const;
  // The lowest slot number that is not open (52 when all are in use).
  int free_slot() const;

  Bytes read(int slot, std::int32_t record_number);
  // The same into a buffer of the caller's, whose memory is reused.
  void read_into(int slot, std::int32_t record_number, Bytes& record);
  void write(int slot, std::int32_t record_number, std::span<const std::uint8_t> record);
  // Records first_record, first_record + 1, ... at once: `records` holds whole
  // records of the slot's length, end to end.
  void write_records(int slot, std::int32_t first_record, std::span<const std::uint8_t> records);
  std::uint64_t size(int slot);
  int record_length(int slot) const;
  const std::string& path(int slot) const;

  void close(int slot);  // closing a slot that is not open does nothing
  void close_all();

 private:
  struct Slot {
    std::unique_ptr<File> file;
    int record_length = 0;
    std::string path;
  };
  Slot& open_slot(int slot);
  const Slot& open_slot(int slot) const;

  FileSystem& fs_;
  std::array<Slot, kSlots + 1> slots_{};  // index 0 unused
};

}  // namespace tq
