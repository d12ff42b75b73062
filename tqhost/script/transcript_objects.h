#pragma once
// The objects of the transcript, one builder per kind, with their keys in the
// order the host's transcript gives them. Every face of the operator (scripted,
// console, Win32) and every host writes them through these, so transcripts of the
// native build and of the library on Windows compare line for line.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/dialog.h"
#include "platform/operator.h"

namespace tq::transcript {

// "OK", "OKCancel", "YesNo"; "none", "information", "stop"; "OK", "Cancel", "Yes", "No".
const char* buttons_name(Buttons buttons);
const char* icon_name(Icon icon);
const char* answer_name(Answer answer);
// "accepted", "cancelled", "closed".
const char* end_name(DialogEnd how);
// "label", "group", "button", "edit", "list".
const char* kind_name(ControlKind kind);

nlohmann::ordered_json message(const std::string& text, const std::string& title, Buttons buttons,
                               Icon icon, Answer answer);
// accepted: OK (text is the text returned) or Cancel (text is empty).
nlohmann::ordered_json input(const std::string& prompt, const std::string& title,
                             const std::string& default_text, bool accepted,
                             const std::string& text);
nlohmann::ordered_json beep();
// Controls in creation order; "items" only when the layout has a list box.
nlohmann::ordered_json dialog(const DialogLayout& layout);
// line: the script line of the event, as written.
nlohmann::ordered_json event(const std::string& line, const DialogState& state);
nlohmann::ordered_json end(DialogEnd how);
// call: "CLOSEMO", "GETCLI" or "CALCIT"; text only for the entries that return one.
nlohmann::ordered_json call_return(const std::string& call, const std::optional<std::string>& text);

}  // namespace tq::transcript
