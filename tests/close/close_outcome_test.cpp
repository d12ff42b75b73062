// How a close ended, as the line of words the Windows library hands its host.
#include "context/close_outcome.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Checks both directions for each case. An error reads as "error", an optional word for the state
// of the books, the number, one blank and the label. The label is everything after that blank, so
// it may itself hold blanks or a colon.
TEST(CloseOutcome, WordsReadBackAsTheSameOutcome) {
  struct Case {
    CloseOutcome outcome;
    const char* words;
  } cases[] = {
      {CloseOutcome::completed(false), "completed"},
      {CloseOutcome::completed(true), "demo"},
      {CloseOutcome::cancelled(Question::kConfirmation), "cancelled confirmation"},
      {CloseOutcome::cancelled(Question::kNewProcessingDate), "cancelled new-processing-date"},
      {CloseOutcome::refused(Refusal::kCapitalAccountMissing), "refused capital-account-missing"},
      {CloseOutcome::refused(Refusal::kJournalOutOfBalance), "refused journal-out-of-balance"},
      {CloseOutcome::refused(Refusal::kPayrollNotUpdated), "refused payroll-not-updated"},
      {CloseOutcome::refused(Refusal::kNoPeriodEnd), "refused no-period-end"},
      {CloseOutcome::error_trap(76, "Open_files"), "error 76 Open_files"},
      // a trace label may hold blanks, and may be empty
      {CloseOutcome::error_trap(61, "FINDCOA:move amounts"), "error 61 FINDCOA:move amounts"},
      {CloseOutcome::error_trap(75, ""), "error 75 "},
      {CloseOutcome::error_trap(6, "READCOA", Books::kUnchanged), "error unchanged 6 READCOA"},
      {CloseOutcome::error_trap(61, "NO-ar-files", Books::kCommitted),
       "error committed 61 NO-ar-files"},
      {CloseOutcome::recovered(), "recovered"},
      {CloseOutcome::cancelled(Question::kHeldFile), "cancelled held-file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome_words(c.outcome), c.words);
    EXPECT_EQ(outcome_from_words(c.words), c.outcome) << c.words;
  }
}

// Near misses must be rejected, not read loosely: wrong case, a trailing blank, an unknown or
// absent reason, a number that is missing or has letters attached. "error 76" fails because the
// blank after the number is missing, whereas "error 75 " with an empty label is accepted above.
TEST(CloseOutcome, OtherWordsAreNoOutcome) {
  for (const char* words :
       {"", "Completed", "completed ", "demo mode", "cancelled", "cancelled date", "refused",
        "refused out-of-balance", "error", "error 76", "error x Open_files", "error 76x Open_files",
        "error  Open_files"}) {
    // The quotes make empty words and trailing blanks visible in a failure message.
    EXPECT_EQ(outcome_from_words(words), std::nullopt) << '"' << words << '"';
  }
}

}  // namespace
}  // namespace tq
