// Records read and written through file slots over a file of any contents, against
// a model of the file in memory: reads give the bytes there with zeros past the
// end, writes store whole records and extend the file, record numbers below 1 are
// refused with 63, and every field of the record kinds decodes from any record.
//
// Input: byte 0 picks the record length (a record kind's, or 1 to 64), bytes 1-2
// the file's starting length, then its contents, then operations of 3 bytes (kind,
// then a signed 16-bit record number, folded to 1..256 when larger), a write taking
// its record from what follows.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/failure.h"
#include "platform/file_slots.h"
#include "platform/linux/linux_file_system.h"
#include "records/fields.h"
#include "records/packed_amount.h"
#include "records/record_layouts.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One directory for the whole run, removed when the run ends.
struct WorkDirectory {
  std::string path;
  WorkDirectory() {
    path = (std::filesystem::temp_directory_path() / "tqfuzz-XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
  }
  ~WorkDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

const std::string& work_directory() {
  static const WorkDirectory directory;
  return directory.path;
}

const tq::RecordLayout* const kLayouts[] = {
    &tq::client_record1_layout(), &tq::client_record2_layout(), &tq::control_layout(),
    &tq::journal_layout(),        &tq::check_control_layout(),  &tq::index_entry_layout(),
    &tq::account_layout(),        &tq::cash_flow_layout(),      &tq::employee_layout(),
    &tq::payee_layout(),
};

// Every field of the layout decodes from the record without a fault.
void decode_all(const tq::RecordLayout& layout, std::span<const std::uint8_t> record) {
  for (const auto& field : layout.fields) {
    FUZZ_CHECK(field.offset + field.width <= layout.length);
    switch (field.kind) {
      case tq::FieldKind::kText:
      case tq::FieldKind::kBytes:
        FUZZ_CHECK(tq::get_text(record, field.offset, field.width).size() == field.width);
        break;
      case tq::FieldKind::kInt16:
        (void)tq::get_i16(record, field.offset);
        break;
      case tq::FieldKind::kInt32:
        (void)tq::get_i32(record, field.offset);
        break;
      case tq::FieldKind::kDouble:
        (void)tq::get_f64(record, field.offset);
        break;
      case tq::FieldKind::kSingle:
        (void)tq::get_f32(record, field.offset);
        break;
      case tq::FieldKind::kPacked:
        FUZZ_CHECK(field.width == field.count * tq::kPackedSize);
        for (std::size_t i = 1; i <= field.count; ++i) {
          FUZZ_CHECK(
              std::isfinite(tq::decode_amount(record.subspan(field.offset, field.width), i)));
        }
        break;
      case tq::FieldKind::kByte:
        FUZZ_CHECK(field.width == 1);
        break;
    }
  }
}

int code_of(auto&& operation) {
  try {
    operation();
  } catch (const tq::Failure& failure) {
    return failure.code();
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  std::size_t at = 0;
  const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };

  const std::uint8_t pick = next();
  const tq::RecordLayout* layout = pick < 100 ? kLayouts[pick % std::size(kLayouts)] : nullptr;
  const int length = layout ? static_cast<int>(layout->length) : 1 + pick % 64;
  const std::size_t file_length = (next() | next() << 8) % 2048;

  Bytes model(file_length, 0);
  for (auto& byte : model) byte = next();
  {
    std::ofstream out(work_directory() + "/FUZZ.DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(model.data()),
              static_cast<std::streamsize>(model.size()));
  }

  tq::LinuxFileSystem fs(work_directory());
  tq::FileSlots slots(fs);
  const int slot = 1 + pick % tq::FileSlots::kSlots;
  slots.open(slot, "fuzz.dat.", length);
  FUZZ_CHECK(code_of([&] { slots.open(slot, "OTHER", length); }) == tq::code::kFileAlreadyOpen);

  const auto record_length = static_cast<std::size_t>(length);
  while (at + 3 <= size) {
    const std::uint8_t kind = next();
    auto number = static_cast<std::int16_t>(next() | next() << 8);
    if (number > 256) number = static_cast<std::int16_t>(1 + number % 256);  // keeps files small
    const std::size_t offset =
        number >= 1 ? static_cast<std::size_t>(number - 1) * record_length : 0;
    if (kind % 3 == 0) {
      Bytes record;
      const int code = code_of([&] { record = slots.read(slot, number); });
      if (number < 1) {
        FUZZ_CHECK(code == tq::code::kBadRecordNumber);
        continue;
      }
      FUZZ_CHECK(code == 0);
      FUZZ_CHECK(record.size() == record_length);
      for (std::size_t i = 0; i < record_length; ++i) {
        const std::uint8_t expected = offset + i < model.size() ? model[offset + i] : 0;
        FUZZ_CHECK(record[i] == expected);
      }
      if (layout) decode_all(*layout, record);
    } else if (kind % 3 == 1) {
      const std::size_t wanted = next() % (record_length + 8);
      const std::size_t take = std::min<std::size_t>(size - at, wanted);
      const Bytes record(data + at, data + at + take);
      at += take;
      const int code = code_of([&] { slots.write(slot, number, record); });
      if (number < 1) {
        FUZZ_CHECK(code == tq::code::kBadRecordNumber);
        continue;
      }
      FUZZ_CHECK(code == 0);
      if (model.size() < offset + record_length) model.resize(offset + record_length, 0);
      for (std::size_t i = 0; i < record_length; ++i) {
        model[offset + i] = i < record.size() ? record[i] : 0;
      }
      FUZZ_CHECK(slots.size(slot) == model.size());
    } else {
      slots.close(slot);
      FUZZ_CHECK(code_of([&] { slots.read(slot, 1); }) == tq::code::kBadFileSlot);
      slots.open(slot, "FUZZ.DAT", length);
    }
  }
  slots.close_all();

  std::ifstream in(work_directory() + "/FUZZ.DAT", std::ios::binary);
  const Bytes stored(std::istreambuf_iterator<char>(in), {});
  FUZZ_CHECK(stored == model);
  return 0;
}
