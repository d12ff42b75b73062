#pragma once
// How the console face draws a request on a terminal. Texts are bytes of the
// Windows character set; they are shown as the characters U+0000..U+00FF in
// UTF-8, control bytes as '.'. A dialog is drawn from its layout alone: each
// control where its dialog-unit rectangle puts it (4 units a column, 8 a row), so
// any layout, the change-client list or the Quick-Calc key pad, reads as it looks.
// Every drawing fits 80 columns: long message lines are wrapped, and a dialog
// wider than that is drawn up to its 78th column, the controls reaching past it
// cut there (the list and the text box scroll sideways, as on the screen).

#include <ostream>
#include <string>

#include "platform/operator.h"
#include "tqhost/script/dialog_model.h"

namespace tq::console {

void draw_message(std::ostream& out, const std::string& text, const std::string& title,
                  Buttons buttons, Icon icon);
void draw_input(std::ostream& out, const std::string& prompt, const std::string& title,
                const std::string& default_text);
void draw_dialog(std::ostream& out, const DialogModel& dialog);

// Bytes as terminal text (UTF-8), control bytes as '.'.
std::string terminal_text(const std::string& bytes);

}  // namespace tq::console
