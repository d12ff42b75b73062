#pragma once
// How a check of the close refuses: every file closed, one message titled with the
// close title, and the call ends with the refusal's name.

#include <string>

#include "context/close_context.h"

namespace tq {

[[noreturn]] void refuse_close(CloseContext& ctx, const std::string& text, Refusal refusal);

}  // namespace tq
