/*
 * Flattens a dialog layout into the 16-bit words that Windows reads as a dialog template.
 * dialog_template() writes the header, title and font, then one aligned record per control, with
 * the style functions translating layout flags into window style bits. Words collects the output
 * and hands it over once at the end. The system reads the records by position, so the order of the
 * writes is the format itself.
 */
#include "platform/win32/dialog_template.h"

#include "platform/win32/windows_api.h"

#include <string>

namespace tq::win32 {

namespace {

// Predefined window classes by their atoms.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kEditClass = 0x0081;
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint16_t kListBoxClass = 0x0083;

std::uint16_t class_atom(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return kStaticClass;
    // A group box is a window of the button class too; BS_GROUPBOX in control_style() tells the
    // two apart.
    case ControlKind::kGroup:
    case ControlKind::kButton:
      return kButtonClass;
    case ControlKind::kEdit:
      return kEditClass;
    case ControlKind::kList:
      return kListBoxClass;
  }
  return kStaticClass;
}

class Words {
 public:
  void word(std::uint16_t value) { words_.push_back(value); }
  // The low word goes first, as a little-endian DWORD lies in memory: 0x00010002 is stored as
  // 0x0002, 0x0001.
  void dword(std::uint32_t value) {
    word(static_cast<std::uint16_t>(value & 0xFFFF));
    word(static_cast<std::uint16_t>(value >> 16));
  }
  // Negative positions keep their two's complement form: -1 becomes 0xFFFF.
  void coordinate(int value) { word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
  // A NUL-terminated UTF-16 string from the library's ANSI bytes.
  void text(const std::string& bytes) {
    // MultiByteToWideChar treats a source length of 0 as an error, so an empty text is just its
    // terminator.
    if (!bytes.empty()) {
      // The first call measures and the second converts. The length is passed explicitly, so the
      // result has no terminator and word(0) below supplies it.
      int length =
          MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(length), L'\0');
      MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                          length);
      for (wchar_t c : wide) word(static_cast<std::uint16_t>(c));
    }
    word(0);
  }
  // Items start on a DWORD boundary.
  void align() {
    // Two words make a DWORD, so an odd count such as 13 gets one word of padding and an even
    // count none.
    if (words_.size() % 2 != 0) word(0);
  }
  std::vector<std::uint16_t> take() { return std::move(words_); }

 private:
  std::vector<std::uint16_t> words_;
};

}  // namespace

std::uint32_t dialog_style(const DialogLayout& layout) {
  DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  // Windows shows a minimize box only together with the system menu, so either flag brings
  // WS_SYSMENU.
  if (layout.close_box || layout.minimize_box) style |= WS_SYSMENU;
  if (layout.minimize_box) style |= WS_MINIMIZEBOX;
  if (layout.centred) style |= DS_CENTER;
  return style;
}

std::uint32_t control_style(const ControlSpec& control) {
  const unsigned s = control.styles;
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (s & style::kTabStop) style |= WS_TABSTOP;
  switch (control.kind) {
    case ControlKind::kLabel:
      style |= (s & style::kRightAlign) ? SS_RIGHT : SS_LEFT;
      break;
    case ControlKind::kGroup:
      style |= BS_GROUPBOX;
      break;
    case ControlKind::kButton:
      style |= BS_PUSHBUTTON;
      if (s & style::kCentreText) style |= BS_CENTER;
      break;
    case ControlKind::kEdit:
      style |= ES_LEFT;
      if (s & (style::kAutoHScroll | style::kHScroll)) style |= ES_AUTOHSCROLL;
      break;
    case ControlKind::kList:
      // The list keeps the height it is given, not a whole number of lines.
      style |= LBS_NOINTEGRALHEIGHT;
      if (s & style::kNotify) style |= LBS_NOTIFY;
      // Sorting is the default here and kNoSort turns it off; in a sorted list an index need not
      // match the order in which the lines were added.
      if (!(s & style::kNoSort)) style |= LBS_SORT;
      if (s & style::kVScroll) style |= WS_VSCROLL;
      if (s & style::kHScroll) style |= WS_HSCROLL;
      break;
  }
  return style;
}

std::uint32_t control_extended_style(const ControlSpec& control) {
  return (control.styles & style::kSunken) ? WS_EX_CLIENTEDGE : 0;
}

std::vector<std::uint16_t> dialog_template(const DialogLayout& layout) {
  Words out;
  out.dword(dialog_style(layout));
  out.dword(0);  // extended style
  // The system reads this many item records, so the count must match the loop below.
  out.word(static_cast<std::uint16_t>(layout.controls.size()));
  out.coordinate(0);  // x, y: the system centres the dialog (or places it at 0, 0)
  out.coordinate(0);
  out.coordinate(layout.width);
  out.coordinate(layout.height);
  out.word(0);  // no menu
  out.word(0);  // the standard dialog class
  out.text(layout.title);
  // The size and face name are expected here because dialog_style() sets DS_SETFONT; the style and
  // these two fields must stay together.
  out.word(static_cast<std::uint16_t>(layout.font_points));
  out.text(layout.font_name);
  for (const ControlSpec& control : layout.controls) {
    out.align();
    out.dword(control_style(control));
    out.dword(control_extended_style(control));
    out.coordinate(control.x);
    out.coordinate(control.y);
    out.coordinate(control.width);
    out.coordinate(control.height);
    out.word(static_cast<std::uint16_t>(control.id));
    // 0xFFFF announces that the next word is a class atom and not the start of a class name.
    out.word(0xFFFF);
    out.word(class_atom(control.kind));
    out.text(control.text);
    out.word(0);  // no creation data
  }
  return out.take();
}

}  // namespace tq::win32
