#include "context/close_context.h"

#include <cmath>
#include <cstdint>

#include "records/numbers.h"

namespace tq {

CloseContext::CloseContext(Platform& platform_, LibraryValues& lib_)
    : platform(platform_), lib(lib_), staged_files_(platform_.files), file_slots_(staged_files_) {}

void CloseContext::begin_staging() {
  settle();
  staged_files_.begin(client_file(""), {kDefaultClientFile});
}

std::string CloseContext::client_file(std::string_view fixed_name) const {
  return lib.data_directory + lib.client_code + std::string(fixed_name);
}

bool CloseContext::wait_before_retry(const Failure& failure, int& pauses, std::string_view file) {
  if (trap_ == TrapMode::kOff) return false;
  // Only a file that another opener holds is waited for; an access that is
  // refused outright would never come good, so it is reported.
  if (!failure.held() || !lock_wait_) throw failure;
  if (++pauses % kPausesBeforeAsking == 0) ask_about_held_file(file);
  platform.files.pause_before_retry();
  return true;
}

void CloseContext::ask_about_held_file(std::string_view file) {
  const std::string text =
      std::string(kLockRetryText) + "\r\n" + std::string(file.empty() ? current_file_name : file);
  // Once the commit record is written the close can only be finished: no Cancel.
  const Answer answer = platform.ui.message_box(
      text, client.close_title, committed ? Buttons::kOk : Buttons::kOkCancel, Icon::kNone);
  if (answer == Answer::kCancel) throw CallEnded{CloseOutcome::cancelled(Question::kHeldFile)};
}

void CloseContext::remember_length(int slot, int record_length) {
  if (slot >= 1 && slot <= FileSlots::kSlots) {
    requested_length_[static_cast<std::size_t>(slot)] = record_length;
  }
}

void CloseContext::open(int slot, std::string_view fixed_name, int record_length, bool keep_name) {
  settle();
  const std::string path = client_file(fixed_name);
  if (!keep_name) current_file_name = path;
  remember_length(slot, record_length);
  attempt([&] { file_slots_.open(slot, path, record_length); }, path);
}

void CloseContext::open_falling_back(int slot, std::string_view fixed_name, int record_length) {
  settle();
  const std::string path = client_file(fixed_name);
  current_file_name = path;
  remember_length(slot, record_length);
  attempt(
      [&] {
        try {
          file_slots_.open(slot, path, record_length);
        } catch (const Failure& failure) {
          // Writing refused: read only. A file held elsewhere is waited for instead.
          if (failure.code() != code::kPermissionDenied || failure.held()) throw;
          file_slots_.open(slot, path, record_length, Access::kRead, Share::kExclusive);
        }
      },
      path);
}

Bytes CloseContext::read(int slot, std::int32_t record_number) {
  Bytes record;
  read_into(slot, record_number, record);
  return record;
}

void CloseContext::read_into(int slot, std::int32_t record_number, Bytes& record) {
  if (slot == run_.slot && record_number >= run_.first && record_number < run_.next) settle();
  const auto read_settled = [&] {
    try {
      file_slots_.read_into(slot, record_number, record);
    } catch (const Failure&) {
      settle();
      throw;
    }
  };
  if (!attempt(read_settled)) {
    int length = 0;
    if (file_slots_.is_open(slot)) {
      length = file_slots_.record_length(slot);
    } else if (slot >= 1 && slot <= FileSlots::kSlots) {
      length = requested_length_[static_cast<std::size_t>(slot)];
    }
    record.assign(static_cast<std::size_t>(length), 0);
  }
}

bool CloseContext::extends_run(int slot, std::int32_t record_number) const {
  return run_.slot == slot && run_.next == record_number && run_.records.size() < kRunLimit &&
         run_.label == lib.trace_label && run_.file_name == current_file_name;
}

void CloseContext::write(int slot, std::int32_t record_number,
                         std::span<const std::uint8_t> record) {
  // Only a valid write with the trap armed is gathered; any other meets its own
  // failure at once.
  if (trap_ != TrapMode::kArmed || !lock_wait_ || record_number < 1 || !file_slots_.is_open(slot)) {
    settle();
    attempt([&] { file_slots_.write(slot, record_number, record); });
    return;
  }
  if (!extends_run(slot, record_number)) {
    settle();
    run_.slot = slot;
    run_.first = record_number;
    run_.next = record_number;
    run_.label = lib.trace_label;
    run_.file_name = current_file_name;
  }
  // Whole records, as the slot writes them: short data padded with zeros, long cut.
  const auto length = static_cast<std::size_t>(file_slots_.record_length(slot));
  const std::size_t at = run_.records.size();
  run_.records.resize(at + length, 0);
  std::copy_n(record.begin(), std::min(record.size(), length), run_.records.data() + at);
  ++run_.next;
}

void CloseContext::settle() {
  if (run_.slot == 0) return;
  int pauses = 0;
  for (;;) {
    try {
      file_slots_.write_records(run_.slot, run_.first, run_.records);
      break;
    } catch (const Failure& failure) {
      // As the failing record's own write: a held file is waited for (the trap was
      // armed when it was gathered), anything else goes to the trap.
      if (failure.held()) {
        if (++pauses % kPausesBeforeAsking == 0) {
          try {
            ask_about_held_file(run_.file_name);
          } catch (...) {
            run_ = GatheredRun{};  // given up: nothing gathered is to be written
            throw;
          }
        }
        platform.files.pause_before_retry();
        continue;
      }
      lib.trace_label = run_.label;
      current_file_name = run_.file_name;
      run_ = GatheredRun{};
      throw;
    }
  }
  run_.slot = 0;
  run_.records.clear();  // the buffer is kept for the next run
}

std::uint64_t CloseContext::size(int slot) {
  settle();
  std::uint64_t length = 0;
  attempt([&] { length = file_slots_.size(slot); });
  return length;
}

std::int16_t CloseContext::entry_count(int slot) {
  const double entries = round_half_even(static_cast<double>(size(slot)) / 8.0);
  std::int16_t count = 0;
  // An index too long for a 16-bit count is an overflow, never a wrapped count.
  attempt([&] {
    if (entries > INT16_MAX) throw Failure(code::kOverflow);
    count = static_cast<std::int16_t>(entries);
  });
  return count;
}

void CloseContext::copy(const std::string& source, const std::string& target) {
  settle();
  attempt([&] { staged_files_.copy(source, target); }, source);
}

void CloseContext::rename(const std::string& from, const std::string& to) {
  settle();
  attempt([&] { staged_files_.rename(from, to); }, from);
}

void CloseContext::write_text_file(const std::string& path, std::string_view text) {
  settle();
  attempt(
      [&] {
        auto file = staged_files_.open(path, Access::kWrite, Share::kExclusive,
                                       Creation::kCreateOrTruncate);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        file->write(0, std::span<const std::uint8_t>(bytes, text.size()));
      },
      path);
}

void CloseContext::delete_by_pattern(const std::string& pattern) {
  settle();
  try {
    std::string dir_pattern = pattern;
    if (!dir_pattern.empty() && (dir_pattern.back() == '\\' || dir_pattern.back() == ':')) {
      dir_pattern += "*.*";
    }
    const auto cut = dir_pattern.find_last_of("\\:");
    const std::string dir = cut == std::string::npos ? "" : dir_pattern.substr(0, cut + 1);
    for (const DirEntry& entry : staged_files_.list(dir_pattern)) {
      if (entry.directory || entry.hidden || entry.system) continue;
      staged_files_.remove(dir + entry.name);  // the first refusal ends the routine
    }
  } catch (const Failure&) {
  }
}

void CloseContext::make_directory(const std::string& path) {
  settle();
  try {
    staged_files_.make_directory(path);
  } catch (const Failure&) {
  }
}

}  // namespace tq
