#pragma once
// How a check of the close refuses: every file closed, one message titled with the
// close title, and the call ends with the refusal's name.

#include <string>
#include <string_view>

#include "context/close_context.h"

namespace tq {

// A refusal's message as every check words it: what is wrong, set off as its
// headline; what that means or why; what the operator is to do (lines apart by
// CR LF); and the way back to the menu.
std::string refusal_text(std::string_view headline, std::string_view detail,
                         std::string_view remedy);

[[noreturn]] void refuse_close(CloseContext& ctx, const std::string& text, Refusal refusal);

}  // namespace tq
