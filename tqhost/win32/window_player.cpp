#include "tqhost/win32/window_player.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include <fmt/format.h>

#include "platform/win32/input_box.h"
#include "tqhost/exit_status.h"
#include "tqhost/script/transcript_objects.h"
#include "tqhost/win32/window_reading.h"

namespace tq::host::win32 {

namespace {

using Clock = std::chrono::steady_clock;

// How long a window may take to appear, close or handle an event before the run
// is given up (far more than Wine needs on a loaded machine).
constexpr auto kPatience = std::chrono::seconds(30);
constexpr DWORD kPollMillis = 2;
// A `type` hands the text to the box and waits no longer than this for it: the
// box's change handling may open a message box, which the player must answer.
constexpr UINT kTypeMillis = 100;

void press(HWND dialog, int id, WORD code, HWND control) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

}  // namespace

WindowPlayer::WindowPlayer(ScriptLines& lines, Transcript& transcript, probe::Reader& probe,
                           DWORD ui_thread)
    : lines_(lines), transcript_(transcript), probe_(probe), ui_thread_(ui_thread) {
  thread_ = std::thread([this] { run(); });
}

WindowPlayer::~WindowPlayer() {
  quit_ = true;
  if (thread_.joinable()) thread_.join();
}

void WindowPlayer::drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  drain_wanted_ = true;
  changed_.wait(lock, [this] { return !drain_wanted_; });
}

void WindowPlayer::run() {
  while (!quit_) {
    write_beeps();
    if (play_new_window()) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (drain_wanted_) {
        // The entry has returned, so nothing more of it can appear.
        write_beeps();
        drain_wanted_ = false;
        changed_.notify_all();
      }
    }
    Sleep(kPollMillis);
  }
}

bool WindowPlayer::play_new_window(HWND except) {
  for (auto it = played_.begin(); it != played_.end();) {
    it = IsWindow(*it) ? std::next(it) : played_.erase(it);
  }
  for (auto it = unanswered_.begin(); it != unanswered_.end();) {
    it = IsWindow(it->first) ? std::next(it) : unanswered_.erase(it);
  }
  for (HWND window : dialog_windows(ui_thread_)) {
    if (window == except || played_.count(window) != 0) continue;
    if (!settle(window)) {
      // Gone again, or not answering yet: after a long stretch without message
      // handling (a close of a large client) the system counts the thread as hung
      // until it handles messages again. Tried on every look until the time limit.
      const auto seen = unanswered_.try_emplace(window, Clock::now()).first->second;
      if (IsWindow(window) && Clock::now() - seen > kPatience)
        stop(kExitFailure, "a window of the library did not answer");
      continue;
    }
    unanswered_.erase(window);
    played_.insert(window);
    // What the library did before it showed this window (a beep) comes first.
    write_beeps();
    switch (kind_of(window)) {
      case WindowKind::kMessageBox:
        play_message_box(window);
        break;
      case WindowKind::kInputBox:
        play_input_box(window);
        break;
      case WindowKind::kDialog:
        play_dialog(window);
        break;
    }
    return true;
  }
  return false;
}

void WindowPlayer::play_message_box(HWND box) {
  const MessageBoxWindow shown = read_message_box(box);
  const std::string request = script::message_request(shown.title);
  const ScriptLines::Line line = next_line(request);
  Answer answer{};
  try {
    answer = script::message_answer(line.text, shown.buttons);
  } catch (const script::LineDoesNotFit& why) {
    stop(kExitScriptMismatch,
         script::mismatch_reason("script", line.number, line.text, request, why.what()));
  }
  HWND button = message_box_button(box, answer);
  press(box, GetDlgCtrlID(button), BN_CLICKED, button);
  transcript_.write(
      transcript::message(shown.text, shown.title, shown.buttons, shown.icon, answer));
  wait_gone(box, request);
}

void WindowPlayer::play_input_box(HWND box) {
  const InputBoxWindow shown = read_input_box(box);
  const std::string request = script::input_request(shown.title);
  const ScriptLines::Line line = next_line(request);
  script::InputAnswer given;
  try {
    given = script::input_answer(line.text, shown.text);
  } catch (const script::LineDoesNotFit& why) {
    stop(kExitScriptMismatch,
         script::mismatch_reason("script", line.number, line.text, request, why.what()));
  }
  std::string returned;
  if (given.accepted) {
    HWND text = GetDlgItem(box, tq::win32::input_box_id::kText);
    typed_ = given.text;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed_.c_str()), SMTO_NORMAL,
                        5000, &result);
    returned = window_text(text);
    press(box, IDOK, BN_CLICKED, GetDlgItem(box, IDOK));
  } else {
    press(box, IDCANCEL, BN_CLICKED, GetDlgItem(box, IDCANCEL));
  }
  transcript_.write(
      transcript::input(shown.prompt, shown.title, shown.text, given.accepted, returned));
  wait_gone(box, request);
}

void WindowPlayer::play_dialog(HWND dialog) {
  const int ended_before = probe_.snapshot().dialogs_ended;
  const DialogLayout layout = read_dialog(dialog);
  transcript_.write(transcript::dialog(layout));
  const std::string request = script::dialog_request(layout.title);
  for (;;) {
    const ScriptLines::Line line = next_line(request);
    script::DialogEvent event;
    try {
      event = script::dialog_event(line.text, layout);
    } catch (const script::LineDoesNotFit& why) {
      stop(kExitScriptMismatch,
           script::mismatch_reason("script", line.number, line.text, request, why.what()));
    }
    write_beeps();
    perform(dialog, event);
    wait_handled(dialog, request);
    settle(dialog);
    write_beeps();
    const probe::Snapshot after = probe_.snapshot();
    transcript_.write(transcript::event(line.text, after.state));
    if (after.dialogs_ended > ended_before) {
      transcript_.write(transcript::end(after.last_end));
      wait_gone(dialog, request);
      return;
    }
  }
}

void WindowPlayer::perform(HWND dialog, const script::DialogEvent& event) {
  using Kind = script::DialogEvent::Kind;
  HWND control = GetDlgItem(dialog, event.control);
  auto expect = [&](int id, WORD code) { probe_.expect(probe::kCommand, MAKEWPARAM(id, code)); };
  switch (event.kind) {
    case Kind::kType: {
      // The box reports the new text itself, as it does when the operator types.
      expect(event.control, EN_CHANGE);
      typed_ = event.text;
      DWORD_PTR result = 0;
      SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed_.c_str()),
                          SMTO_NORMAL, kTypeMillis, &result);
      break;
    }
    case Kind::kFocus:
      expect(event.control, EN_SETFOCUS);
      press(dialog, event.control, EN_SETFOCUS, control);
      break;
    case Kind::kSelect:
    case Kind::kDblClick: {
      DWORD_PTR result = 0;
      SendMessageTimeoutA(control, LB_SETCURSEL, event.index, 0, SMTO_NORMAL, 5000, &result);
      const WORD code = event.kind == Kind::kSelect ? LBN_SELCHANGE : LBN_DBLCLK;
      expect(event.control, code);
      press(dialog, event.control, code, control);
      break;
    }
    case Kind::kPress:
      expect(event.control, BN_CLICKED);
      press(dialog, event.control, BN_CLICKED, control);
      break;
    case Kind::kEnter:
      expect(IDOK, BN_CLICKED);
      press(dialog, IDOK, BN_CLICKED, nullptr);
      break;
    case Kind::kEscape:
      expect(IDCANCEL, BN_CLICKED);
      press(dialog, IDCANCEL, BN_CLICKED, nullptr);
      break;
    case Kind::kClose:
      probe_.expect(probe::kClose, 0);
      PostMessageA(dialog, WM_CLOSE, 0, 0);
      break;
  }
}

void WindowPlayer::wait_handled(HWND dialog, const std::string& request) {
  const auto deadline = Clock::now() + kPatience;
  while (!probe_.snapshot().expected_done) {
    // The handling may show a message box (or more), each taking the next line.
    if (play_new_window(dialog)) continue;
    // An event that ends the dialog may have been handled, and the dialog gone,
    // since the look at the signal above: it is looked at again first.
    if (!IsWindow(dialog) && !probe_.snapshot().expected_done)
      stop(kExitFailure, fmt::format("{} vanished during an event", request));
    if (Clock::now() > deadline)
      stop(kExitFailure, fmt::format("{} did not handle the event", request));
    Sleep(kPollMillis);
  }
}

void WindowPlayer::wait_gone(HWND window, const std::string& request) {
  const auto deadline = Clock::now() + kPatience;
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (Clock::now() > deadline) stop(kExitFailure, fmt::format("{} did not close", request));
    Sleep(kPollMillis);
  }
}

void WindowPlayer::write_beeps() {
  const int beeps = probe_.snapshot().beeps;
  for (; beeps_written_ < beeps; ++beeps_written_) transcript_.write(transcript::beep());
}

ScriptLines::Line WindowPlayer::next_line(const std::string& request) {
  std::optional<ScriptLines::Line> line = lines_.next();
  if (!line) stop(kExitScriptMismatch, fmt::format("end of script while {} waits", request));
  return *line;
}

void WindowPlayer::stop(int status, const std::string& reason) {
  // The entry is still inside its modal loop on the other thread: the process
  // ends here, with the transcript written up to this request.
  std::cerr << "tqhost: " << reason << std::endl;
  std::cout.flush();
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  for (;;) Sleep(INFINITE);
}

}  // namespace tq::host::win32
