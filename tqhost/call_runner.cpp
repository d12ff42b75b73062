#include "tqhost/call_runner.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "tqhost/exit_status.h"
#include "tqhost/script/script_mismatch.h"
#include "tqhost/script/transcript_objects.h"

namespace tq::host {

namespace {

const char* entry_name(Call::Entry entry) {
  switch (entry) {
    case Call::Entry::kClose:
      return "CLOSEMO";
    case Call::Entry::kGetcli:
      return "GETCLI";
    case Call::Entry::kCalc:
      return "CALCIT";
  }
  return "?";
}

// What an entry gives back: a text (GETCLI, CALCIT) or how the close ended.
struct Returned {
  std::optional<std::string> text;
  std::optional<CloseOutcome> outcome;
};

Returned call_entry(const Call& call, const Entries& entries) {
  switch (call.entry) {
    case Call::Entry::kClose:
      return {std::nullopt, entries.closemo(call.code)};
    case Call::Entry::kGetcli:
      return {entries.getcli(), std::nullopt};
    case Call::Entry::kCalc:
      return {entries.calcit(), std::nullopt};
  }
  return {};
}

// The return object; for a close with "outcome" and what the outcome names.
nlohmann::ordered_json return_object(const char* name, const Returned& returned) {
  nlohmann::ordered_json object = transcript::call_return(name, returned.text);
  if (!returned.outcome) return object;
  const CloseOutcome& outcome = *returned.outcome;
  object["outcome"] = end_name(outcome.end);
  switch (outcome.end) {
    case CloseEnd::kCancelled:
      object["question"] = question_name(outcome.question);
      break;
    case CloseEnd::kRefused:
      object["refusal"] = refusal_name(outcome.refusal);
      break;
    case CloseEnd::kErrorTrap:
      object["code"] = outcome.error_code;
      object["step"] = Transcript::text(outcome.step);
      if (outcome.books != Books::kAsLeft) object["books"] = books_name(outcome.books);
      break;
    case CloseEnd::kCompleted:
    case CloseEnd::kDemo:
    case CloseEnd::kRecovered:
      break;
  }
  return object;
}

}  // namespace

int run_calls(const std::vector<Call>& calls, const Entries& entries, Transcript& transcript,
              std::ostream& out) {
  int status = kExitOk;
  for (const Call& call : calls) {
    const char* name = entry_name(call.entry);
    Returned returned;
    try {
      returned = call_entry(call, entries);
    } catch (const ScriptMismatch&) {
      throw;
    } catch (const std::exception& error) {
      // A reason that names the entry already (as "CLOSEMO is not available in
      // this build" does) is kept as it is.
      std::string reason = error.what();
      if (reason.rfind(name, 0) == 0) throw CallFailed(reason);
      throw CallFailed(fmt::format("{} failed: {}", name, reason));
    }
    transcript.write(return_object(name, returned));
    if (returned.text) {
      out.write(returned.text->data(), static_cast<std::streamsize>(returned.text->size()));
      out << '\n' << std::flush;
    }
    // the statuses of a close's ends rise with their gravity
    if (returned.outcome) status = std::max(status, exit_status_of(*returned.outcome));
  }
  return status;
}

}  // namespace tq::host
