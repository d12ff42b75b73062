#pragma once
// The layout of the "Change Client" dialog: one table, from which every face
// (scripted, console, Win32) builds the same dialog.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace tq {

namespace change_client {
inline constexpr int kOrClickLabel = 119;
inline constexpr int kClientIdLabel = 102;
inline constexpr int kGroup = 116;
inline constexpr int kOk = 103;
inline constexpr int kCancel = 113;
inline constexpr int kHelp = 115;
inline constexpr int kTextBox = 122;
inline constexpr int kList = 121;
inline constexpr int kEnterItLabel = 118;

// Text-box width: 6 units per character of the longest code, at least 100.
int text_box_width(std::size_t longest_code);
// List height: 9 units per entry, at least 60 and at most 180.
int list_height(std::size_t entries);
}  // namespace change_client

// The dialog for the given list-box lines (one per entry) and longest code length.
DialogLayout change_client_layout(std::vector<std::string> items, std::size_t longest_code);

}  // namespace tq
