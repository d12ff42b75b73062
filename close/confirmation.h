#pragma once
// The confirmation screen ("screen_display"): what the close will do, including
// the payroll figures it clears at a quarter or year end; OK goes on, Cancel ends
// the call. It also switches the clearing flags on for a quarter or year end.

namespace tq {

class CloseContext;

enum class YtdDetailWarning { kInclude, kLeaveOut };

// kLeaveOut: the refusal of a client without a capital closing account shows the
// screen before the period values exist.
void confirmation_screen(CloseContext& ctx, YtdDetailWarning ytd_warning);

}  // namespace tq
