#include "tqhost/script/transcript_objects.h"

#include <algorithm>

#include "tqhost/script/transcript.h"

namespace tq::transcript {

using nlohmann::ordered_json;

const char* buttons_name(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return "OK";
    case Buttons::kOkCancel:
      return "OKCancel";
    case Buttons::kYesNo:
      return "YesNo";
  }
  return "OK";
}

const char* icon_name(Icon icon) {
  switch (icon) {
    case Icon::kNone:
      return "none";
    case Icon::kInformation:
      return "information";
    case Icon::kStop:
      return "stop";
  }
  return "none";
}

const char* answer_name(Answer answer) {
  switch (answer) {
    case Answer::kOk:
      return "OK";
    case Answer::kCancel:
      return "Cancel";
    case Answer::kYes:
      return "Yes";
    case Answer::kNo:
      return "No";
  }
  return "OK";
}

const char* end_name(DialogEnd how) {
  switch (how) {
    case DialogEnd::kAccepted:
      return "accepted";
    case DialogEnd::kCancelled:
      return "cancelled";
    case DialogEnd::kClosed:
      return "closed";
  }
  return "closed";
}

const char* kind_name(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return "label";
    case ControlKind::kGroup:
      return "group";
    case ControlKind::kButton:
      return "button";
    case ControlKind::kEdit:
      return "edit";
    case ControlKind::kList:
      return "list";
  }
  return "label";
}

ordered_json message(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                     Answer answer) {
  ordered_json object;
  object["op"] = "message";
  object["title"] = Transcript::text(title);
  object["text"] = Transcript::text(text);
  object["buttons"] = buttons_name(buttons);
  object["icon"] = icon_name(icon);
  object["answer"] = answer_name(answer);
  return object;
}

ordered_json input(const std::string& prompt, const std::string& title,
                   const std::string& default_text, bool accepted, const std::string& text) {
  ordered_json object;
  object["op"] = "input";
  object["title"] = Transcript::text(title);
  object["prompt"] = Transcript::text(prompt);
  object["default"] = Transcript::text(default_text);
  object["answer"] = accepted ? "OK" : "Cancel";
  object["text"] = Transcript::text(text);
  return object;
}

ordered_json beep() {
  ordered_json object;
  object["op"] = "beep";
  return object;
}

ordered_json dialog(const DialogLayout& layout) {
  ordered_json object;
  object["op"] = "dialog";
  object["title"] = Transcript::text(layout.title);
  object["width"] = layout.width;
  object["height"] = layout.height;
  ordered_json controls = ordered_json::array();
  for (const ControlSpec& spec : layout.controls) {
    ordered_json control;
    control["id"] = spec.id;
    control["kind"] = kind_name(spec.kind);
    control["text"] = Transcript::text(spec.text);
    control["x"] = spec.x;
    control["y"] = spec.y;
    control["width"] = spec.width;
    control["height"] = spec.height;
    controls.push_back(std::move(control));
  }
  object["controls"] = std::move(controls);
  bool has_list =
      std::any_of(layout.controls.begin(), layout.controls.end(),
                  [](const ControlSpec& spec) { return spec.kind == ControlKind::kList; });
  if (has_list) {
    ordered_json items = ordered_json::array();
    for (const std::string& item : layout.items) items.push_back(Transcript::text(item));
    object["items"] = std::move(items);
  }
  return object;
}

ordered_json event(const std::string& line, const DialogState& state) {
  ordered_json values = ordered_json::object();
  for (const auto& [name, value] : state) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      values[name] = Transcript::text(*text);
    } else {
      values[name] = std::get<long long>(value);
    }
  }
  ordered_json object;
  object["op"] = "event";
  object["event"] = Transcript::text(line);
  object["state"] = std::move(values);
  return object;
}

ordered_json end(DialogEnd how) {
  ordered_json object;
  object["op"] = "end";
  object["how"] = end_name(how);
  return object;
}

ordered_json call_return(const std::string& call, const std::optional<std::string>& text) {
  ordered_json object;
  object["op"] = "return";
  object["call"] = call;
  if (text) object["text"] = Transcript::text(*text);
  return object;
}

}  // namespace tq::transcript
