#include "context/close_outcome.h"

#include <charconv>
#include <utility>

namespace tq {

namespace {

constexpr std::pair<CloseEnd, const char*> kEndNames[] = {
    {CloseEnd::kCompleted, "completed"}, {CloseEnd::kDemo, "demo"},
    {CloseEnd::kCancelled, "cancelled"}, {CloseEnd::kRefused, "refused"},
    {CloseEnd::kErrorTrap, "error"},     {CloseEnd::kRecovered, "recovered"},
};

constexpr std::pair<Books, const char*> kBooksNames[] = {
    {Books::kUnchanged, "unchanged"},
    {Books::kCommitted, "committed"},
};

constexpr std::pair<Question, const char*> kQuestionNames[] = {
    {Question::kConfirmation, "confirmation"},
    {Question::kNewProcessingDate, "new-processing-date"},
    {Question::kHeldFile, "held-file"},
};

constexpr std::pair<Refusal, const char*> kRefusalNames[] = {
    {Refusal::kCapitalAccountMissing, "capital-account-missing"},
    {Refusal::kJournalOutOfBalance, "journal-out-of-balance"},
    {Refusal::kPayrollNotUpdated, "payroll-not-updated"},
    {Refusal::kNoPeriodEnd, "no-period-end"},
    {Refusal::kNoClient, "no-client"},
    {Refusal::kClientBeingClosed, "client-being-closed"},
    {Refusal::kLastCloseUnfinished, "last-close-unfinished"},
    {Refusal::kDamagedBooks, "damaged-books"},
    {Refusal::kProcessingDateNoDate, "processing-date-no-date"},
    {Refusal::kPriorNotAFolder, "prior-not-a-folder"},
    {Refusal::kFileNotWritable, "file-not-writable"},
    {Refusal::kFiscalYearEndNoMonth, "fiscal-year-end-no-month"},
};

template <typename Value, std::size_t N>
const char* name_in(const std::pair<Value, const char*> (&table)[N], Value value) {
  for (const auto& [known, name] : table) {
    if (known == value) return name;
  }
  return "?";
}

template <typename Value, std::size_t N>
std::optional<Value> value_in(const std::pair<Value, const char*> (&table)[N],
                              std::string_view name) {
  for (const auto& [known, known_name] : table) {
    if (name == known_name) return known;
  }
  return std::nullopt;
}

// The first word of text and what follows the blank after it.
std::pair<std::string_view, std::string_view> first_word(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {text, {}};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

}  // namespace

const char* end_name(CloseEnd end) {
  return name_in(kEndNames, end);
}

const char* question_name(Question question) {
  return name_in(kQuestionNames, question);
}

const char* refusal_name(Refusal refusal) {
  return name_in(kRefusalNames, refusal);
}

const char* books_name(Books books) {
  return books == Books::kAsLeft ? "" : name_in(kBooksNames, books);
}

std::string outcome_words(const CloseOutcome& outcome) {
  std::string words = end_name(outcome.end);
  switch (outcome.end) {
    case CloseEnd::kCancelled:
      return words + " " + question_name(outcome.question);
    case CloseEnd::kRefused:
      return words + " " + refusal_name(outcome.refusal);
    case CloseEnd::kErrorTrap:
      if (outcome.books != Books::kAsLeft) words += std::string(" ") + books_name(outcome.books);
      return words + " " + std::to_string(outcome.error_code) + " " + outcome.step;
    case CloseEnd::kCompleted:
    case CloseEnd::kDemo:
    case CloseEnd::kRecovered:
      break;
  }
  return words;
}

std::optional<CloseOutcome> outcome_from_words(std::string_view words) {
  auto [end_word, rest] = first_word(words);
  const std::optional<CloseEnd> end = value_in(kEndNames, end_word);
  if (!end) return std::nullopt;
  switch (*end) {
    case CloseEnd::kCompleted:
    case CloseEnd::kDemo:
      if (!rest.empty() || words.size() != end_word.size()) return std::nullopt;
      return CloseOutcome::completed(*end == CloseEnd::kDemo);
    case CloseEnd::kRecovered:
      if (!rest.empty() || words.size() != end_word.size()) return std::nullopt;
      return CloseOutcome::recovered();
    case CloseEnd::kCancelled: {
      const std::optional<Question> question = value_in(kQuestionNames, rest);
      if (!question) return std::nullopt;
      return CloseOutcome::cancelled(*question);
    }
    case CloseEnd::kRefused: {
      const std::optional<Refusal> refusal = value_in(kRefusalNames, rest);
      if (!refusal) return std::nullopt;
      return CloseOutcome::refused(*refusal);
    }
    case CloseEnd::kErrorTrap: {
      Books books = Books::kAsLeft;
      if (const auto [books_word, after] = first_word(rest); value_in(kBooksNames, books_word)) {
        books = *value_in(kBooksNames, books_word);
        rest = after;
      }
      if (rest.find(' ') == std::string_view::npos) return std::nullopt;  // no step
      const auto [code_word, step] = first_word(rest);
      int code = 0;
      const auto [end_of_code, error] =
          std::from_chars(code_word.data(), code_word.data() + code_word.size(), code);
      if (error != std::errc() || end_of_code != code_word.data() + code_word.size() ||
          code_word.empty()) {
        return std::nullopt;
      }
      return CloseOutcome::error_trap(code, std::string(step), books);
    }
  }
  return std::nullopt;
}

}  // namespace tq
