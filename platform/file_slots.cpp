/*
 * Maps small slot numbers to open files and turns record numbers into byte offsets for them. A
 * slot counts as in use exactly while it owns a file, so opening fills that pointer and closing
 * empties it. Reads, writes and queries first pass through open_slot, which rejects a bad or
 * closed slot before anything else is touched.
 */
#include "platform/file_slots.h"

#include <algorithm>

#include "platform/failure.h"

namespace tq {

namespace {
void check_slot_number(int slot) {
  if (slot < 1 || slot > FileSlots::kSlots) throw Failure(code::kBadFileSlot);
}
}  // namespace

FileSlots::Slot& FileSlots::open_slot(int slot) {
  check_slot_number(slot);
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (!s.file) throw Failure(code::kBadFileSlot);
  return s;
}

const FileSlots::Slot& FileSlots::open_slot(int slot) const {
  // The cast only shares the checks: the other overload changes nothing in the object.
  return const_cast<FileSlots*>(this)->open_slot(slot);
}

void FileSlots::open(int slot, const std::string& path, int record_length, Access access,
                     Share share, Creation creation) {
  check_slot_number(slot);
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (s.file) throw Failure(code::kFileAlreadyOpen);
  // If this throws, the slot stays free, since the pointer is set only on success.
  s.file = fs_.open(path, access, share, creation);
  s.record_length = record_length;
  s.path = path;
}

bool FileSlots::is_open(int slot) const {
  // The range test comes first, so a bad number gives false and never indexes the array.
  return slot >= 1 && slot <= kSlots && slots_[static_cast<std::size_t>(slot)].file != nullptr;
}

int FileSlots::free_slot() const {
  for (int slot = 1; slot <= kSlots; ++slot) {
    // Nothing is reserved: until open is called, a second call returns the same number.
    if (!is_open(slot)) return slot;
  }
  throw Failure(code::kBadFileSlot);
}

Bytes FileSlots::read(int slot, std::int32_t record_number) {
  Bytes record;
  read_into(slot, record_number, record);
  return record;
}

void FileSlots::read_into(int slot, std::int32_t record_number, Bytes& record) {
  Slot& s = open_slot(slot);
  if (record_number < 1) throw Failure(code::kBadRecordNumber);
  record.assign(static_cast<std::size_t>(s.record_length), 0);
  // Widened before multiplying, so the product cannot overflow int: record 3 of length 128 starts
  // at 256.
  const auto offset =
      static_cast<std::uint64_t>(record_number - 1) * static_cast<std::uint64_t>(s.record_length);
  s.file->read(offset, record);
}

void FileSlots::write(int slot, std::int32_t record_number, std::span<const std::uint8_t> record) {
  Slot& s = open_slot(slot);
  if (record_number < 1) throw Failure(code::kBadRecordNumber);
  const auto offset =
      static_cast<std::uint64_t>(record_number - 1) * static_cast<std::uint64_t>(s.record_length);
  const auto length = static_cast<std::size_t>(s.record_length);
  if (record.size() == length) {
    s.file->write(offset, record);
    return;
  }
  // A record is always written at its full length: short data is padded with
  // zero bytes, long data is cut.
  Bytes buffer(length, 0);
  std::copy_n(record.begin(), std::min(record.size(), buffer.size()), buffer.begin());
  s.file->write(offset, buffer);
}

void FileSlots::write_records(int slot, std::int32_t first_record,
                              std::span<const std::uint8_t> records) {
  Slot& s = open_slot(slot);
  if (first_record < 1) throw Failure(code::kBadRecordNumber);
  const auto offset =
      static_cast<std::uint64_t>(first_record - 1) * static_cast<std::uint64_t>(s.record_length);
  // No padding or cutting here: with length 100, 300 bytes from record 5 go to offset 400 and fill
  // records 5 to 7.
  s.file->write(offset, records);
}

std::uint64_t FileSlots::size(int slot) {
  return open_slot(slot).file->size();
}

int FileSlots::record_length(int slot) const {
  return open_slot(slot).record_length;
}

const std::string& FileSlots::path(int slot) const {
  return open_slot(slot).path;
}

void FileSlots::close(int slot) {
  // The path and record length stay behind, unreachable through open_slot until the next open
  // overwrites them.
  if (is_open(slot)) slots_[static_cast<std::size_t>(slot)].file.reset();
}

void FileSlots::close_all() {
  for (auto& s : slots_) s.file.reset();
}

}  // namespace tq
