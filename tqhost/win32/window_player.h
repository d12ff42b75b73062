#pragma once
// The operator script played against the library's real windows, from a thread of
// its own while the entry runs its modal loops on the calling thread: each new
// message box, input box or dialog is read from the screen, answered with the next
// script line (buttons pressed, text typed into the boxes, list items selected,
// the keyboard's commands and close requests posted), and written to the
// transcript as the Linux host writes it. The beeps and the dialogs' handler state
// come from the library's probe. A line that does not fit, or the end of the
// script while a window waits, stops the process with status 3; a window that
// stops answering, with status 1.

#include "platform/win32/windows_api.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/win32/operator_probe.h"
#include "tqhost/script/script_words.h"
#include "tqhost/script/transcript.h"
#include "tqhost/win32/script_lines.h"

namespace tq::host::win32 {

class WindowPlayer {
 public:
  // ui_thread: the thread that calls the entries and so owns their windows.
  WindowPlayer(ScriptLines& lines, Transcript& transcript, probe::Reader& probe, DWORD ui_thread);
  ~WindowPlayer();
  WindowPlayer(const WindowPlayer&) = delete;
  WindowPlayer& operator=(const WindowPlayer&) = delete;

  // After an entry has returned: waits until everything it showed is written.
  void drain();

 private:
  void run();
  bool play_new_window(HWND except = nullptr);
  void play_message_box(HWND box);
  void play_input_box(HWND box);
  void play_dialog(HWND dialog);
  void perform(HWND dialog, const script::DialogEvent& event);
  void wait_handled(HWND dialog, const std::string& request);
  void wait_gone(HWND window, const std::string& request);
  void write_beeps();
  ScriptLines::Line next_line(const std::string& request);
  [[noreturn]] void stop(int status, const std::string& reason);

  ScriptLines& lines_;
  Transcript& transcript_;
  probe::Reader& probe_;
  DWORD ui_thread_;
  std::set<HWND> played_;
  // Windows seen that have not answered yet, with the time each was first seen.
  std::map<HWND, std::chrono::steady_clock::time_point> unanswered_;
  int beeps_written_ = 0;
  std::string typed_;  // the text of the last `type`, alive while the box takes it

  std::mutex mutex_;
  std::condition_variable changed_;
  bool drain_wanted_ = false;
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

}  // namespace tq::host::win32
