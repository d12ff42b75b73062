#pragma once
// What the Win32 operator tells a host that plays its windows from another thread
// (tqhost.exe): the beeps it made (they leave no window), and for its dialogs the
// handler's state after each notification handled at the outermost level and how
// the dialog ended (neither can be read from the controls). The close export adds
// how each close ended, as a line of words, since its binding returns nothing.
// The host creates the probe, named after its process, before it loads the
// library; when no host did, the library publishes nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dialog.h"

namespace tq::probe {

// Window messages the library's dialogs hand to their handler.
inline constexpr std::uint32_t kCommand = 0x0111;  // WM_COMMAND
inline constexpr std::uint32_t kClose = 0x0010;    // WM_CLOSE

struct Snapshot {
  std::int32_t beeps = 0;
  std::int32_t dialogs_opened = 0;
  std::int32_t dialogs_ended = 0;
  DialogEnd last_end = DialogEnd::kClosed;
  std::int32_t dispatches = 0;     // notifications handled at the outermost level
  std::uint32_t last_message = 0;  // of the last of them: kCommand or kClose
  std::uint32_t last_wparam = 0;
  DialogState state;           // the handler's state after it
  bool expected_done = false;  // the notification named by Reader::expect was handled
  std::int32_t closes_ended = 0;
  std::string close_outcome;  // of the last of them
};

struct Block;

// The library's side. Every call does nothing when no host created the probe.
class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void beep();
  void dialog_opened();
  void dispatched(std::uint32_t message, std::uint32_t wparam, const DialogState& state);
  void dialog_ending(DialogEnd how);
  void close_ended(const std::string& outcome_words);

 private:
  void* mapping_ = nullptr;
  Block* block_ = nullptr;
};

// The host's side: creates the probe for this process.
class Reader {
 public:
  Reader();
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool ok() const { return block_ != nullptr; }
  Snapshot snapshot() const;
  // Names the notification the host is about to cause; the snapshot tells when the
  // dialog has handled it at the outermost level.
  void expect(std::uint32_t message, std::uint32_t wparam);

 private:
  void* mapping_ = nullptr;
  Block* block_ = nullptr;
};

// The handler's state as bytes and back (exposed for tests).
std::string encode_state(const DialogState& state);
DialogState decode_state(const std::string& bytes);

}  // namespace tq::probe
