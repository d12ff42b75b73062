/*
 * Builds the dialog's table from two measures of the client list. The longest code sets the
 * text-box width, which the group frame follows, and the number of entries sets the list height,
 * which moves the buttons and the bottom edge.
 */
#include "clients/change_client_layout.h"

#include <algorithm>

namespace tq {

namespace change_client {

int text_box_width(std::size_t longest_code) {
  // 16 characters would give 96 and are raised to 100; 20 characters give 120.
  return static_cast<int>(std::max<std::size_t>(6 * longest_code, 100));
}

int list_height(std::size_t entries) {
  // 5 entries give 45, raised to 60; 10 give 90; 25 give 225, cut to 180.
  return static_cast<int>(std::clamp<std::size_t>(entries * 9, 60, 180));
}

}  // namespace change_client

DialogLayout change_client_layout(std::vector<std::string> items, std::size_t longest_code) {
  using namespace change_client;
  using namespace style;
  const int w = text_box_width(longest_code);
  // Must be read before items is moved into the layout below, after which its size can no longer
  // be relied on.
  const int h = list_height(items.size());
  const unsigned button = kCentreText;

  DialogLayout layout;
  layout.title = "Tarnwell: Change Client";
  layout.width = 430;
  // With h = 60 the list ends at 90, the buttons span 100 to 116 and the dialog is 140 high; these
  // gaps stay the same for every h.
  layout.height = 80 + h;
  layout.controls = {
      {kOrClickLabel, ControlKind::kLabel, "OR: Click on", 10, 33, 40, 12, 0},
      {kClientIdLabel, ControlKind::kLabel, "Client ID:", 10, 47, 40, 12, 0},
      {kGroup, ControlKind::kGroup, "", 8, 4, 120 + w, 84, 0},
      {kOk, ControlKind::kButton, "OK", 40, 40 + h, 40, 16, button},
      {kCancel, ControlKind::kButton, "CANCEL", 90, 40 + h, 40, 16, button},
      {kHelp, ControlKind::kButton, "Help", 140, 40 + h, 40, 16, button},
      {kTextBox, ControlKind::kEdit, "", 60, 14, w, 12, kTabStop | kAutoHScroll | kSunken},
      {kList, ControlKind::kList, "", 60, 30, 300, h,
       kVScroll | kHScroll | kSunken | kNoSort | kNotify | kFixedFont},
      {kEnterItLabel, ControlKind::kLabel, "Enter it:", 10, 16, 40, 14, 0},
  };
  layout.items = std::move(items);
  layout.list_horizontal_extent = 700;
  layout.close_box = false;
  layout.minimize_box = false;
  layout.centred = true;
  // The operator can type a code at once; the text box is the only tab stop.
  layout.initial_focus = kTextBox;
  return layout;
}

}  // namespace tq
