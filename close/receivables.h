#pragma once

#include "context/close_context.h"

namespace tq {

// The receivables step, with its own quiet failure handling.
void receivables_step(CloseContext& ctx);

}  // namespace tq
