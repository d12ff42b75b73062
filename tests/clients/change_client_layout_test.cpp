/*
 * Checks the dialog geometry that change_client_layout derives from the list lines and the length
 * of the longest code. The first test varies both inputs and follows their effect: list height
 * moves the buttons and the dialog's lower edge, text width widens the group box. The second
 * compares the whole control table for two entries by position, so both the order and the numbers
 * are fixed.
 */
#include "clients/change_client_layout.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Returns a reference into the layout, which must therefore outlive the result. A missing id
// throws, which fails the test instead of comparing against nothing.
const ControlSpec& control(const DialogLayout& layout, int id) {
  for (const auto& each : layout.controls) {
    if (each.id == id) return each;
  }
  throw std::out_of_range("no control " + std::to_string(id));
}

TEST(ChangeClientLayout, SizesFollowTheListWithinTheirBounds) {
  struct Case {
    std::size_t entries, longest;
    int list_height, text_width;
  };
  // List height is 9 per entry, held between 60 and 180; text width is 6 per character of the
  // longest code, held between 100 and 180. Seven entries and 17 characters fall inside both
  // ranges: 63 and 102.
  const Case cases[] = {
      {3, 4, 60, 100},    // 27 raised to 60, 24 raised to 100
      {30, 4, 180, 100},  // 270 lowered to 180
      {7, 17, 63, 102},  {20, 30, 180, 180}, {1, 0, 60, 100},
  };
  for (const auto& c : cases) {
    auto layout = change_client_layout(std::vector<std::string>(c.entries, "x"), c.longest);
    SCOPED_TRACE(c.entries);
    EXPECT_EQ(layout.width, 430);
    EXPECT_EQ(layout.height, 80 + c.list_height);
    EXPECT_EQ(control(layout, change_client::kList).height, c.list_height);
    EXPECT_EQ(control(layout, change_client::kTextBox).width, c.text_width);
    EXPECT_EQ(control(layout, change_client::kGroup).width, 120 + c.text_width);
    for (int id : {change_client::kOk, change_client::kCancel, change_client::kHelp}) {
      EXPECT_EQ(control(layout, id).y, 40 + c.list_height);
    }
  }
}

TEST(ChangeClientLayout, ControlsInCreationOrder) {
  auto layout = change_client_layout({"A * one", "B * two"}, 1);
  EXPECT_EQ(layout.title, "Tarnwell: Change Client");
  EXPECT_FALSE(layout.close_box);
  EXPECT_TRUE(layout.centred);
  EXPECT_EQ(layout.list_horizontal_extent, 700);
  EXPECT_EQ(layout.items, (std::vector<std::string>{"A * one", "B * two"}));

  struct Expected {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, width, height;
  };
  // Two entries need 18, raised to 60, so the buttons sit at 40 + 60 = 100 and the group is 120 +
  // 100 = 220 wide.
  const Expected expected[] = {
      {119, ControlKind::kLabel, "OR: Click on", 10, 33, 40, 12},
      {102, ControlKind::kLabel, "Client ID:", 10, 47, 40, 12},
      {116, ControlKind::kGroup, "", 8, 4, 220, 84},
      {103, ControlKind::kButton, "OK", 40, 100, 40, 16},
      {113, ControlKind::kButton, "CANCEL", 90, 100, 40, 16},
      {115, ControlKind::kButton, "Help", 140, 100, 40, 16},
      {122, ControlKind::kEdit, "", 60, 14, 100, 12},
      {121, ControlKind::kList, "", 60, 30, 300, 60},
      {118, ControlKind::kLabel, "Enter it:", 10, 16, 40, 14},
  };
  // Stops here on a different count, because the loop indexes both tables with the same i.
  ASSERT_EQ(layout.controls.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& got = layout.controls[i];
    const auto& want = expected[i];
    SCOPED_TRACE(want.id);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}),
              (std::array{want.x, want.y, want.width, want.height}));
  }
  // Only the text box is a tab stop; the list shows its column in the fixed font.
  for (const auto& each : layout.controls) {
    // Comparing the two conditions tests both directions: the text box must have the style and the
    // other controls must lack it.
    EXPECT_EQ((each.styles & style::kTabStop) != 0, each.id == change_client::kTextBox);
  }
  EXPECT_NE(control(layout, change_client::kList).styles & style::kFixedFont, 0u);
  EXPECT_NE(control(layout, change_client::kList).styles & style::kNotify, 0u);
  EXPECT_NE(control(layout, change_client::kList).styles & style::kNoSort, 0u);
}

}  // namespace
}  // namespace tq
