#pragma once
// The library's own text input box: a prompt, a text box holding the default
// text, OK and Cancel. The ids let a host that plays the windows recognise it.

#include <cstdint>
#include <string>

namespace tq::win32 {

namespace input_box_id {
inline constexpr int kPrompt = 1001;
inline constexpr int kText = 1002;
// OK and Cancel are the system's IDOK (1) and IDCANCEL (2).
}  // namespace input_box_id

// The text on OK, empty text on Cancel or a close request. owner: a window handle
// as a number, 0 for none.
std::string run_input_box(std::intptr_t owner, const std::string& prompt, const std::string& title,
                          const std::string& default_text);

}  // namespace tq::win32
