#include "context/refusal.h"

namespace tq {

void refuse_close(CloseContext& ctx, const std::string& text, Refusal refusal) {
  ctx.close_all();
  ctx.ui().message_box(text, ctx.client.close_title, Buttons::kOk, Icon::kNone);
  throw CallEnded{CloseOutcome::refused(refusal)};
}

}  // namespace tq
