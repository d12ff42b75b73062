#pragma once
// A dialog layout as an in-memory dialog template (DLGTEMPLATE with DS_SETFONT and
// its DLGITEMTEMPLATE items), ready for DialogBoxIndirectParam: the window and
// control styles, the ids, the dialog-unit rectangles and the font of the layout.
// Texts are the library's bytes, turned into the template's UTF-16 through the
// system's ANSI code page, as the A functions do.

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

namespace tq::win32 {

// The words of the template; the vector's storage is suitably aligned.
std::vector<std::uint16_t> dialog_template(const DialogLayout& layout);

// The window styles (WS_*, DS_*) and extended styles of the dialog and of one control.
std::uint32_t dialog_style(const DialogLayout& layout);
std::uint32_t control_style(const ControlSpec& control);
std::uint32_t control_extended_style(const ControlSpec& control);

}  // namespace tq::win32
