#include "host/call_runner.h"

#include <optional>

#include <fmt/format.h>

#include "platform/script/script_mismatch.h"
#include "platform/script/transcript_objects.h"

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

// The returned text, for the entries that return one.
std::optional<std::string> call_entry(const Call& call, const Entries& entries) {
  switch (call.entry) {
    case Call::Entry::kClose:
      entries.closemo(call.code);
      return std::nullopt;
    case Call::Entry::kGetcli:
      return entries.getcli();
    case Call::Entry::kCalc:
      return entries.calcit();
  }
  return std::nullopt;
}

}  // namespace

void run_calls(const std::vector<Call>& calls, const Entries& entries, Transcript& transcript,
               std::ostream& out) {
  for (const Call& call : calls) {
    const char* name = entry_name(call.entry);
    std::optional<std::string> text;
    try {
      text = call_entry(call, entries);
    } catch (const ScriptMismatch&) {
      throw;
    } catch (const std::exception& error) {
      // A reason that names the entry already (as "CLOSEMO is not available in
      // this build" does) is kept as it is.
      std::string reason = error.what();
      if (reason.rfind(name, 0) == 0) throw CallFailed(reason);
      throw CallFailed(fmt::format("{} failed: {}", name, reason));
    }
    transcript.write(transcript::call_return(name, text));
    if (text) {
      out.write(text->data(), static_cast<std::streamsize>(text->size()));
      out << '\n' << std::flush;
    }
  }
}

}  // namespace tq::host
