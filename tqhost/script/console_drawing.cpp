#include "tqhost/script/console_drawing.h"

#include <algorithm>

#include <fmt/format.h>

#include "tqhost/script/script_words.h"
#include "tqhost/script/text_canvas.h"

namespace tq::console {

namespace {

// Dialog units to character cells: a dialog unit is a quarter of the average
// character width and an eighth of the character height. One column of margin
// keeps frames off the dialog's own border.
int column_of(int x) {
  return 1 + std::max(x, 0) / 4;
}
int row_of(int y) {
  return (y + 4) / 8;
}

int length(const std::string& text) {
  return static_cast<int>(text.size());
}

std::string centred(const std::string& text, int width) {
  if (length(text) >= width) return text;
  int left = (width - length(text)) / 2;
  return std::string(left, ' ') + text + std::string(width - length(text) - left, ' ');
}

std::string without_leading_blanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  lines.push_back(line);
  return lines;
}

// Everything drawn fits a terminal of 80 columns: inside the frame's two edges
// there are 78, and a text keeps one column of margin on either side.
constexpr int kInnerColumns = 78;
constexpr int kTextWidth = kInnerColumns - 2;

// Lines longer than width are broken at their last blank that fits.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, int width = kTextWidth) {
  std::vector<std::string> out;
  for (std::string line : lines) {
    while (length(line) > width) {
      std::size_t cut = line.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
      out.push_back(line.substr(0, cut));
      line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
    }
    out.push_back(line);
  }
  return out;
}

void draw_label(TextCanvas& canvas, const ControlSpec& spec, const std::string& text) {
  int row = row_of(spec.y);
  if (spec.styles & style::kRightAlign) {
    std::string shown = without_leading_blanks(text);
    canvas.put(row, column_of(spec.x + spec.width) - length(shown), shown);
  } else {
    canvas.put(row, column_of(spec.x), text);
  }
}

// The right edge of a control, cut at the canvas's last column: a dialog wider
// than the terminal is drawn up to its 78th column.
int right_of(const TextCanvas& canvas, const ControlSpec& spec) {
  return std::min(column_of(spec.x + spec.width), canvas.columns());
}

void draw_edit(TextCanvas& canvas, const ControlSpec& spec, const std::string& text) {
  int left = column_of(spec.x);
  int inner = std::max(1, right_of(canvas, spec) - left - 2);
  // The box scrolls sideways: a text longer than the box shows its end.
  std::string shown = length(text) > inner ? text.substr(text.size() - inner) : text;
  shown.resize(inner, ' ');
  canvas.put(row_of(spec.y), left, "[" + shown + "]");
}

void draw_button(TextCanvas& canvas, const ControlSpec& spec, const std::string& caption) {
  int left = column_of(spec.x);
  int width = column_of(spec.x + spec.width) - left;
  canvas.put(row_of(spec.y), left, fmt::format("[{}]", centred(caption, width - 2)));
}

// Items with their numbers (as `select N` counts them) and '>' at the selection;
// a list longer than its box shows the part around the selection, with '^' and
// 'v' where more items lie above and below.
void draw_list(TextCanvas& canvas, const ControlSpec& spec, const DialogModel& dialog) {
  const std::vector<std::string>& items = dialog.layout().items;
  int top = row_of(spec.y);
  int rows = std::max(1, row_of(spec.y + spec.height) - top);
  int left = column_of(spec.x);
  int width = std::max(8, right_of(canvas, spec) - left);
  int count = static_cast<int>(items.size());
  int selected = dialog.selected_item();
  int first = 0;
  if (count > rows && selected >= 0) first = std::clamp(selected - rows / 2, 0, count - rows);
  int digits = length(std::to_string(std::max(count - 1, 0)));
  for (int r = 0; r < rows; ++r) {
    int index = first + r;
    std::string line;
    if (index < count) {
      line = fmt::format("{}{:>{}} {}", index == selected ? '>' : ' ', index, digits, items[index]);
    } else if (count == 0 && r == 0) {
      line = " (no items)";
    }
    line.resize(width, ' ');  // the list box covers whatever lies under it
    canvas.put(top + r, left, line);
  }
  if (first > 0) canvas.put(top, left + width - 1, "^");
  if (first + rows < count) canvas.put(top + rows - 1, left + width - 1, "v");
}

std::string button_row(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return "[ OK ]";
    case Buttons::kOkCancel:
      return "[ OK ]  [ Cancel ]";
    case Buttons::kYesNo:
      return "[ Yes ]  [ No ]";
  }
  return "[ OK ]";
}

}  // namespace

std::string terminal_text(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char byte : bytes) {
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0)) {
      out += '.';
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

void draw_message(std::ostream& out, const std::string& text, const std::string& title,
                  Buttons buttons, Icon icon) {
  std::string mark = icon == Icon::kInformation ? "(i)  " : icon == Icon::kStop ? "(X)  " : "";
  std::vector<std::string> lines = wrapped(lines_of(text), kTextWidth - length(mark));
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, length(line));
  width += length(mark) + 2;
  TextCanvas canvas(static_cast<int>(lines.size()) + 2, width);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    canvas.put(static_cast<int>(i), 1, (i == 0 ? mark : std::string(mark.size(), ' ')) + lines[i]);
  }
  canvas.put(static_cast<int>(lines.size()) + 1, 1, centred(button_row(buttons), width - 2));
  out << '\n';
  canvas.print_framed(out, title);
  out << "Answer " << script::button_list(buttons) << ".\n";
}

void draw_input(std::ostream& out, const std::string& prompt, const std::string& title,
                const std::string& default_text) {
  std::vector<std::string> lines = wrapped(lines_of(prompt));
  int rows = static_cast<int>(lines.size());
  TextCanvas canvas(rows + 2, 40);
  for (int i = 0; i < rows; ++i) canvas.put(i, 1, lines[i]);
  canvas.put(rows + 1, 1, "[" + default_text + "]");
  out << '\n';
  canvas.print_framed(out, title);
  out << "Answer OK (keep the text), Cancel, or input TEXT.\n";
}

void draw_dialog(std::ostream& out, const DialogModel& dialog) {
  const DialogLayout& layout = dialog.layout();
  TextCanvas canvas(row_of(layout.height), std::min(column_of(layout.width), kInnerColumns));
  // Frames first: every other control sits inside one.
  for (const ControlSpec& spec : layout.controls) {
    if (spec.kind != ControlKind::kGroup) continue;
    // The frame's edge goes a little left of its x, so that a label set just
    // inside it (2 units in) does not fall on the edge.
    canvas.frame(row_of(spec.y), column_of(spec.x - 2), row_of(spec.y + spec.height),
                 right_of(canvas, spec) - 1, spec.text);
  }
  for (std::size_t i = 0; i < layout.controls.size(); ++i) {
    const ControlSpec& spec = layout.controls[i];
    switch (spec.kind) {
      case ControlKind::kGroup:
        break;
      case ControlKind::kLabel:
        draw_label(canvas, spec, dialog.text_at(i));
        break;
      case ControlKind::kEdit:
        draw_edit(canvas, spec, dialog.text_at(i));
        break;
      case ControlKind::kButton:
        draw_button(canvas, spec, dialog.text_at(i));
        break;
      case ControlKind::kList:
        draw_list(canvas, spec, dialog);
        break;
    }
  }
  out << '\n';
  canvas.print_framed(out, layout.title);
  if (dialog.ended()) {
    out << "(the dialog has ended)\n";
  } else {
    for (const std::string& line :
         wrapped({"Events: " + script::dialog_event_words(layout) + "."}, kInnerColumns + 2)) {
      out << line << '\n';
    }
  }
}

}  // namespace tq::console
