#pragma once

#include "context/close_context.h"

namespace tq {

// UPDATECIP: rolls every cash-flow line forward; appends "UPDATED CIP FILE".
void update_cip(CloseContext& ctx);

}  // namespace tq
