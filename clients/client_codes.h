#pragma once
// The text rules of client codes shared by the client list and the change-client
// dialog: where a code ends in a list line, how codes are ordered and matched.
// Only the letters a to z are folded to upper case; every other byte compares as
// it stands.

#include <string>
#include <string_view>

namespace tq {

// The text before the first "*" (the whole text when there is none), blanks kept.
std::string_view text_before_asterisk(std::string_view text);

// The code taken out of a text shown or typed in the dialog: the text unchanged
// when it holds no "*", else the text before the first "*" without trailing blanks.
std::string code_from_text(std::string_view text);

// Byte-by-byte order with a-z taken as A-Z (a shorter text that is a prefix sorts first).
bool code_less(std::string_view a, std::string_view b);

bool codes_equal(std::string_view a, std::string_view b);

// True when needle occurs anywhere in haystack, a-z taken as A-Z. An empty needle
// matches nothing.
bool code_contains(std::string_view haystack, std::string_view needle);

}  // namespace tq
