#include "tqhost/script/script_words.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "platform/ascii.h"

namespace tq::script {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string trimmed(const std::string& text) {
  auto first = std::find_if_not(text.begin(), text.end(), is_blank);
  auto last = std::find_if_not(text.rbegin(), text.rend(), is_blank).base();
  return first < last ? std::string(first, last) : std::string();
}

// A line as its first word and, when a blank follows the word, everything after
// that single blank (leading blanks of the line are skipped).
struct Words {
  std::string word;
  bool has_argument = false;
  std::string argument;
};

Words split(const std::string& line) {
  Words words;
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !is_blank(line[end])) ++end;
  words.word = line.substr(start, end - start);
  if (end < line.size()) {
    words.has_argument = true;
    words.argument = line.substr(end + 1);
  }
  return words;
}

// A word that takes no argument: trailing blanks are allowed, anything else is not.
void expect_no_argument(const Words& words) {
  if (words.has_argument && !trimmed(words.argument).empty()) {
    throw LineDoesNotFit(fmt::format("\"{}\" takes nothing after it", words.word));
  }
}

bool box_has(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::kOk:
      return answer == Answer::kOk;
    case Buttons::kOkCancel:
      return answer == Answer::kOk || answer == Answer::kCancel;
    case Buttons::kYesNo:
      return answer == Answer::kYes || answer == Answer::kNo;
  }
  return false;
}

const ControlSpec* first_of(const DialogLayout& layout, ControlKind kind) {
  for (const ControlSpec& spec : layout.controls) {
    if (spec.kind == kind) return &spec;
  }
  return nullptr;
}

int control_of(const DialogLayout& layout, ControlKind kind, const Words& words,
               const char* missing) {
  const ControlSpec* spec = first_of(layout, kind);
  if (spec == nullptr) throw LineDoesNotFit(fmt::format("\"{}\": {}", words.word, missing));
  return spec->id;
}

int item_number(const DialogLayout& layout, const Words& words) {
  std::string digits = trimmed(words.argument);
  int index = -1;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      digits[0] == '-') {
    throw LineDoesNotFit(fmt::format("\"{}\" needs a list item number from 0", words.word));
  }
  int count = static_cast<int>(layout.items.size());
  if (index >= count) {
    throw LineDoesNotFit(count == 0
                             ? fmt::format("there is no list item {}: the list is empty", index)
                             : fmt::format("there is no list item {}: the list has items 0 to {}",
                                           index, count - 1));
  }
  return index;
}

int button_captioned(const DialogLayout& layout, const Words& words) {
  std::string caption = trimmed(words.argument);
  std::string captions;
  for (const ControlSpec& spec : layout.controls) {
    if (spec.kind != ControlKind::kButton) continue;
    if (same_ignoring_case(spec.text, caption)) return spec.id;
    captions += captions.empty() ? "" : " ";
    captions += spec.text;
  }
  if (captions.empty()) throw LineDoesNotFit("the dialog has no push buttons");
  throw LineDoesNotFit(
      fmt::format("no push button is captioned {} (buttons: {})", quoted(caption), captions));
}

}  // namespace

std::string button_list(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return "OK";
    case Buttons::kOkCancel:
      return "OK or Cancel";
    case Buttons::kYesNo:
      return "Yes or No";
  }
  return "OK";
}

bool skipped(const std::string& line) {
  std::string text = trimmed(line);
  return text.empty() || text[0] == '#';
}

Answer message_answer(const std::string& line, Buttons buttons) {
  Words words = split(line);
  expect_no_argument(words);
  static constexpr struct {
    const char* word;
    Answer answer;
  } kAnswers[] = {
      {"OK", Answer::kOk}, {"Cancel", Answer::kCancel}, {"Yes", Answer::kYes}, {"No", Answer::kNo}};
  for (const auto& known : kAnswers) {
    if (same_ignoring_case(words.word, known.word)) {
      if (!box_has(buttons, known.answer)) break;
      return known.answer;
    }
  }
  throw LineDoesNotFit(fmt::format("the box's buttons are {}", button_list(buttons)));
}

InputAnswer input_answer(const std::string& line, const std::string& default_text) {
  Words words = split(line);
  if (same_ignoring_case(words.word, "input")) return {true, words.argument};
  if (same_ignoring_case(words.word, "OK")) {
    expect_no_argument(words);
    return {true, default_text};
  }
  if (same_ignoring_case(words.word, "Cancel")) {
    expect_no_argument(words);
    return {false, ""};
  }
  throw LineDoesNotFit("an input box takes OK, Cancel or input TEXT");
}

DialogEvent dialog_event(const std::string& line, const DialogLayout& layout) {
  using Kind = DialogEvent::Kind;
  Words words = split(line);
  DialogEvent event;
  const std::string& word = words.word;
  if (same_ignoring_case(word, "type")) {
    event.kind = Kind::kType;
    event.control = control_of(layout, ControlKind::kEdit, words, "the dialog has no text box");
    event.text = words.argument;
  } else if (same_ignoring_case(word, "focus")) {
    expect_no_argument(words);
    event.kind = Kind::kFocus;
    event.control = control_of(layout, ControlKind::kEdit, words, "the dialog has no text box");
  } else if (same_ignoring_case(word, "select") || same_ignoring_case(word, "dblclick")) {
    event.kind = same_ignoring_case(word, "select") ? Kind::kSelect : Kind::kDblClick;
    event.control = control_of(layout, ControlKind::kList, words, "the dialog has no list box");
    event.index = item_number(layout, words);
  } else if (same_ignoring_case(word, "key") || same_ignoring_case(word, "click")) {
    event.kind = Kind::kPress;
    event.control = button_captioned(layout, words);
  } else if (same_ignoring_case(word, "enter")) {
    expect_no_argument(words);
    event.kind = Kind::kEnter;
  } else if (same_ignoring_case(word, "escape")) {
    expect_no_argument(words);
    event.kind = Kind::kEscape;
  } else if (same_ignoring_case(word, "close")) {
    expect_no_argument(words);
    event.kind = Kind::kClose;
  } else {
    throw LineDoesNotFit(fmt::format("a dialog takes one of: {}", dialog_event_words(layout)));
  }
  return event;
}

std::string dialog_event_words(const DialogLayout& layout) {
  std::string words;
  if (first_of(layout, ControlKind::kEdit) != nullptr) words += "type TEXT, focus, ";
  if (first_of(layout, ControlKind::kList) != nullptr) words += "select N, dblclick N, ";
  bool keys = false, captions = false;
  for (const ControlSpec& spec : layout.controls) {
    if (spec.kind != ControlKind::kButton) continue;
    (spec.text.size() == 1 ? keys : captions) = true;
  }
  if (keys) words += "key K, ";
  if (captions) words += "click CAPTION, ";
  return words + "enter, escape, close";
}

std::string message_request(const std::string& title) {
  return "the message box " + quoted(title);
}

std::string input_request(const std::string& title) {
  return "the input box " + quoted(title);
}

std::string dialog_request(const std::string& title) {
  return "the dialog " + quoted(title);
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\x{:02X}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string mismatch_reason(const std::string& source, int number, const std::string& line,
                            const std::string& request, const std::string& why) {
  return fmt::format("{} line {} {} does not fit {}: {}", source, number, quoted(line), request,
                     why);
}

}  // namespace tq::script
