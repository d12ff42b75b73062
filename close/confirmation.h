#pragma once
// The confirmation screen ("screen_display"): what the close will do, including
// the payroll figures it clears at a quarter or year end; OK goes on, Cancel ends
// the call. It also switches the clearing flags on for a quarter or year end.

#include <string>
#include <string_view>

namespace tq {

class CloseContext;

// What the screen says, and the clearings a processing date late in the last
// month of a quarter (of the calendar year) switches on.
struct ConfirmationText {
  std::string text;
  bool clears_qtd = false, clears_ytd = false;
};

// ytd_detail_erased: the warning that the year-to-date detail will be erased is
// part of the text.
ConfirmationText confirmation_text(std::string_view processing_date, bool ytd_detail_erased);

// The close erases the year-to-date detail of a client keeping it ("S" or "A")
// when the new period is the first of the fiscal year.
bool erases_ytd_detail(std::string_view ytd_detail_code, int new_period_month,
                       int first_fiscal_month);

enum class YtdDetailWarning { kInclude, kLeaveOut };

// Shows the screen and returns its text, which titles the clearing questions.
// kLeaveOut: the refusal of a client without a capital closing account shows the
// screen before the period values exist.
std::string confirmation_screen(CloseContext& ctx, YtdDetailWarning ytd_warning);

}  // namespace tq
