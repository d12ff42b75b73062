#pragma once
// How one call of the close ended. The close records it at each way out of the
// call; the host reads it to say how the close went (transcript, exit status).
// On Windows the export hands it to a host that asks for it as a line of words.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tq {

enum class CloseEnd {
  kCompleted,  // every step ran
  kDemo,       // every step ran, in demo mode
  kCancelled,  // the operator cancelled a question
  kRefused,    // a check refused the close before anything was changed
  kErrorTrap,  // a failure was reported by the error trap
  kRecovered,  // an interrupted close was finished, and nothing else closed
};

// What an error trap's failure left of the books.
enum class Books {
  kAsLeft,     // as the steps before the failure left them (before the close staged)
  kUnchanged,  // not changed: the staged changes were discarded
  kCommitted,  // the changes are recorded: the next close of the client finishes them
};

// The question the operator cancelled.
enum class Question {
  kConfirmation,       // the confirmation screen
  kNewProcessingDate,  // the new processing date
  kHeldFile,           // a file held by another program, waited for
};

// Why the close refused to run. A new refusal adds its name to the table in
// close_outcome.cpp.
enum class Refusal {
  kCapitalAccountMissing,  // no capital closing account in the client's settings
  kJournalOutOfBalance,
  kPayrollNotUpdated,     // the employee or payee file not updated for the period
  kNoPeriodEnd,           // a 13-period processing date that ends no period
  kNoClient,              // no client file, or an empty one, where the code points
  kClientBeingClosed,     // another close holds the client
  kLastCloseUnfinished,   // the client carries the mark of a close that did not finish
  kDamagedBooks,          // an index, the control file or the journal is damaged
  kProcessingDateNoDate,  // the processing date is no date at all
  kPriorNotAFolder,       // "prior" is a link or a file
  kFileNotWritable,       // a file the close changes cannot be written
  kFiscalYearEndNoMonth,  // the fiscal year-end names no month of the year
};

struct CloseOutcome {
  CloseEnd end = CloseEnd::kCompleted;
  Question question = Question::kConfirmation;        // kCancelled only
  Refusal refusal = Refusal::kCapitalAccountMissing;  // kRefused only
  int error_code = 0;                                 // kErrorTrap only
  std::string step;              // kErrorTrap only: the trace label that titled the message
  Books books = Books::kAsLeft;  // kErrorTrap only

  static CloseOutcome completed(bool demo) {
    return with_end(demo ? CloseEnd::kDemo : CloseEnd::kCompleted);
  }
  static CloseOutcome cancelled(Question question) {
    CloseOutcome outcome = with_end(CloseEnd::kCancelled);
    outcome.question = question;
    return outcome;
  }
  static CloseOutcome refused(Refusal refusal) {
    CloseOutcome outcome = with_end(CloseEnd::kRefused);
    outcome.refusal = refusal;
    return outcome;
  }
  static CloseOutcome error_trap(int error_code, std::string step, Books books = Books::kAsLeft) {
    CloseOutcome outcome = with_end(CloseEnd::kErrorTrap);
    outcome.error_code = error_code;
    outcome.step = std::move(step);
    outcome.books = books;
    return outcome;
  }
  static CloseOutcome recovered() { return with_end(CloseEnd::kRecovered); }

  bool operator==(const CloseOutcome& other) const = default;

 private:
  static CloseOutcome with_end(CloseEnd end) {
    CloseOutcome outcome;
    outcome.end = end;
    return outcome;
  }
};

// "completed", "demo", "cancelled", "refused", "error", "recovered".
const char* end_name(CloseEnd end);
// "confirmation", "new-processing-date", "held-file".
const char* question_name(Question question);
// "unchanged", "committed"; nothing for kAsLeft.
const char* books_name(Books books);
// "capital-account-missing", "journal-out-of-balance", ...
const char* refusal_name(Refusal refusal);

// The outcome as one line of words: "completed", "demo", "cancelled confirmation",
// "refused journal-out-of-balance", "error 76 Open_files", "error unchanged 6 READCOA"
// (the step last: a trace label may hold blanks), "recovered". outcome_from_words reads it back;
// none when it is not such a line.
std::string outcome_words(const CloseOutcome& outcome);
std::optional<CloseOutcome> outcome_from_words(std::string_view words);

}  // namespace tq
