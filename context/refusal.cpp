/*
 * Builds the refusal message and ends the call with it: files are closed before the box waits, and
 * the thrown CallEnded keeps the caller's later steps from running.
 */
#include "context/refusal.h"

namespace tq {

std::string refusal_text(std::string_view headline, std::string_view detail,
                         std::string_view remedy) {
  std::string text = "   ";
  text.append(headline).append("    \r\n");
  text.append(detail).append("\r\n");
  text.append(remedy).append("\r\nClick OK to return to menu");
  return text;
}

void refuse_close(CloseContext& ctx, const std::string& text, Refusal refusal) {
  ctx.close_all();
  ctx.ui().message_box(text, ctx.client.close_title, Buttons::kOk, Icon::kNone);
  throw CallEnded{CloseOutcome::refused(refusal)};
}

}  // namespace tq
