/*
 * Passes counters and the last dialog state from the library to its host through a block of named
 * shared memory. Reader creates the mapping under a name made from the process id, and Writer
 * looks it up once, in its constructor, so the Reader must exist first. Both sides copy data in or
 * out under the block's spin lock and do the encoding and decoding outside it. A state crosses as
 * a flat string of bytes, since pointers into one side's objects have no place in the block.
 */
#include "platform/win32/operator_probe.h"

#include "platform/win32/windows_api.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace tq::probe {

namespace {
constexpr std::uint32_t kMagic = 0x54515042;  // "TQPB"
constexpr std::size_t kStateCapacity = 60000;
constexpr std::size_t kOutcomeCapacity = 1000;
}  // namespace

// The library and the host map the block at different addresses, so the lock is
// a plain word taken with interlocked exchanges, not a system lock object.
struct Block {
  // Set by Reader and checked by Writer, which leaves a block without it alone. Both sides map
  // sizeof(Block) bytes, so host and library must be built with the same layout and capacities.
  std::uint32_t magic;
  volatile LONG lock;
  std::int32_t beeps;
  std::int32_t dialogs_opened;
  std::int32_t dialogs_ended;
  std::int32_t last_end;
  std::int32_t dispatches;
  std::uint32_t last_message;
  std::uint32_t last_wparam;
  // The notification the host waits for. wanted_done goes to 1 when it is handled and stays so
  // until the next expect call.
  std::uint32_t wanted_message;
  std::uint32_t wanted_wparam;
  std::int32_t wanted_done;
  // Bytes of state in use; 0 means no state has been published since the dialog opened.
  std::uint32_t state_size;
  char state[kStateCapacity];
  std::int32_t closes_ended;
  std::uint32_t outcome_size;
  char outcome[kOutcomeCapacity];
};

namespace {

std::string probe_name() {
  return fmt::format("tqmclose-operator-probe-{}", GetCurrentProcessId());
}

// Holds the block's lock for a scope. The block must not be null, and the lock does not nest:
// taking it twice on one thread would spin forever. Keep the work inside short, because the other
// side gives up its time slice again and again while it waits.
class Locked {
 public:
  explicit Locked(Block* block) : block_(block) {
    while (InterlockedCompareExchange(&block_->lock, 1, 0) != 0) Sleep(0);
  }
  ~Locked() { InterlockedExchange(&block_->lock, 0); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  Block* block_;
};

// Lowest byte first, whatever the machine's own order: 0x0102 becomes the bytes 02 01 00 00.
void put_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put_text(std::string& out, const std::string& text) {
  put_u32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

// Reads the encoded bytes in order. It keeps a reference, so the string must outlive it. Each read
// checks the remaining length first and throws when the bytes run out.
class Input {
 public:
  explicit Input(const std::string& bytes) : bytes_(bytes) {}
  std::uint32_t u32() {
    need(4);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(std::uint8_t(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    return value;
  }
  std::string text() {
    std::uint32_t size = u32();
    need(size);
    std::string text = bytes_.substr(at_, size);
    at_ += size;
    return text;
  }
  char byte() {
    need(1);
    return bytes_[at_++];
  }

 private:
  void need(std::size_t count) const {
    // at_ never passes the end, so the subtraction cannot wrap; at_ + count could, with a large
    // count where size_t has 32 bits.
    if (bytes_.size() - at_ < count) throw std::runtime_error("probe state cut short");
  }
  const std::string& bytes_;
  std::size_t at_ = 0;
};

}  // namespace

// The format is an entry count, then for each entry a length-prefixed name, a tag and the value.
// One entry "a" holding the text "hi" takes 4 + 5 + 1 + 6 = 16 bytes. decode_state must change
// along with this.
std::string encode_state(const DialogState& state) {
  std::string out;
  put_u32(out, static_cast<std::uint32_t>(state.size()));
  for (const auto& [name, value] : state) {
    put_text(out, name);
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += 'T';
      put_text(out, *text);
    } else {
      out += 'N';
      // The cast keeps the bit pattern of negative numbers: -2 goes out as 0xFFFFFFFE, then
      // 0xFFFFFFFF, and decodes to -2 again.
      auto number = static_cast<std::uint64_t>(std::get<long long>(value));
      put_u32(out, static_cast<std::uint32_t>(number & 0xFFFFFFFFu));
      put_u32(out, static_cast<std::uint32_t>(number >> 32));
    }
  }
  return out;
}

DialogState decode_state(const std::string& bytes) {
  DialogState state;
  // No bytes at all stand for no state, as after dialog_opened; an encoded empty state would still
  // have its count of four bytes.
  if (bytes.empty()) return state;
  Input in(bytes);
  std::uint32_t count = in.u32();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string name = in.text();
    if (in.byte() == 'T') {
      state.emplace_back(std::move(name), in.text());
    } else {
      // Two statements fix the order of the reads; within one expression the compiler could read
      // the high half first.
      std::uint64_t low = in.u32();
      std::uint64_t high = in.u32();
      state.emplace_back(std::move(name), static_cast<long long>(low | (high << 32)));
    }
  }
  return state;
}

Writer::Writer() {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, probe_name().c_str());
  if (mapping == nullptr) return;
  auto* block =
      static_cast<Block*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Block)));
  if (block == nullptr || block->magic != kMagic) {
    if (block != nullptr) UnmapViewOfFile(block);
    CloseHandle(mapping);
    return;
  }
  mapping_ = mapping;
  block_ = block;
}

Writer::~Writer() {
  if (block_ != nullptr) UnmapViewOfFile(block_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
}

void Writer::beep() {
  if (block_ == nullptr) return;
  Locked locked(block_);
  ++block_->beeps;
}

void Writer::dialog_opened() {
  if (block_ == nullptr) return;
  Locked locked(block_);
  ++block_->dialogs_opened;
  // Drops the state of the previous dialog, so that a snapshot does not show it as this one's.
  block_->state_size = 0;
}

void Writer::dispatched(std::uint32_t message, std::uint32_t wparam, const DialogState& state) {
  if (block_ == nullptr) return;
  std::string bytes = encode_state(state);
  // A state too large for the block is replaced whole. Cutting it would make decode_state throw in
  // the host.
  if (bytes.size() > kStateCapacity) bytes = encode_state({{"state", std::string("too large")}});
  Locked locked(block_);
  std::memcpy(block_->state, bytes.data(), bytes.size());
  block_->state_size = static_cast<std::uint32_t>(bytes.size());
  block_->last_message = message;
  block_->last_wparam = wparam;
  ++block_->dispatches;
  // Both values must match. A later notification that does not match leaves wanted_done as it is,
  // so the host may poll at its own pace.
  if (message == block_->wanted_message && wparam == block_->wanted_wparam) block_->wanted_done = 1;
}

void Writer::dialog_ending(DialogEnd how) {
  if (block_ == nullptr) return;
  Locked locked(block_);
  block_->last_end = static_cast<std::int32_t>(how);
  ++block_->dialogs_ended;
}

void Writer::close_ended(const std::string& outcome_words) {
  if (block_ == nullptr) return;
  // A trace label is short; a longer line is cut, and the host then refuses it.
  const std::size_t size = std::min(outcome_words.size(), kOutcomeCapacity);
  Locked locked(block_);
  std::memcpy(block_->outcome, outcome_words.data(), size);
  block_->outcome_size = static_cast<std::uint32_t>(size);
  ++block_->closes_ended;
}

Reader::Reader() {
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(Block), probe_name().c_str());
  if (mapping == nullptr) return;
  auto* block =
      static_cast<Block*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Block)));
  if (block == nullptr) {
    CloseHandle(mapping);
    return;
  }
  block->magic = kMagic;  // the pages of a new mapping are zero
  mapping_ = mapping;
  block_ = block;
}

Reader::~Reader() {
  if (block_ != nullptr) UnmapViewOfFile(block_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
}

Snapshot Reader::snapshot() const {
  Snapshot shot;
  if (block_ == nullptr) return shot;
  std::string bytes;
  {
    // One lock around all the copies keeps the counters, the last message and the state from the
    // same moment.
    Locked locked(block_);
    shot.beeps = block_->beeps;
    shot.dialogs_opened = block_->dialogs_opened;
    shot.dialogs_ended = block_->dialogs_ended;
    shot.last_end = static_cast<DialogEnd>(block_->last_end);
    shot.dispatches = block_->dispatches;
    shot.last_message = block_->last_message;
    shot.last_wparam = block_->last_wparam;
    shot.expected_done = block_->wanted_done != 0;
    bytes.assign(block_->state, block_->state_size);
    shot.closes_ended = block_->closes_ended;
    shot.close_outcome.assign(block_->outcome, block_->outcome_size);
  }
  // Decoded after the lock is released, so a throw or a slow allocation here does not hold up the
  // library.
  shot.state = decode_state(bytes);
  return shot;
}

void Reader::expect(std::uint32_t message, std::uint32_t wparam) {
  if (block_ == nullptr) return;
  // Call this before causing the notification: one handled earlier is not counted, because
  // wanted_done is cleared here.
  Locked locked(block_);
  block_->wanted_message = message;
  block_->wanted_wparam = wparam;
  block_->wanted_done = 0;
}

}  // namespace tq::probe
