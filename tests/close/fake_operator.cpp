/*
 * Stands in for the operator with a prepared list of answers. Each box is recorded first and then
 * takes the next answer, so the list must follow the order in which the close shows its screens.
 * An answer that is missing, or that the box could not give, throws std::runtime_error. Tests
 * afterwards read the recorded requests to check titles, texts and defaults.
 */
#include "tests/close/fake_operator.h"

namespace tq::test {

// Used answers stay in the list and only the position moves on. The argument serves the error text
// alone.
std::string FakeOperator::take(const std::string& what) {
  if (next_ >= answers_.size()) throw std::runtime_error("no answer left for " + what);
  return answers_[next_++];
}

Answer FakeOperator::message_box(const std::string& text, const std::string& title, Buttons buttons,
                                 Icon icon) {
  // Recorded before an answer is taken, so a box that finds none left can still be seen among the
  // requests.
  requests.push_back({"message", title, text, buttons, icon, ""});
  const std::string answer = take("message \"" + title + "\": " + text);
  Answer result;
  if (answer == "OK") {
    result = Answer::kOk;
  } else if (answer == "Cancel") {
    result = Answer::kCancel;
  } else if (answer == "Yes") {
    result = Answer::kYes;
  } else if (answer == "No") {
    result = Answer::kNo;
  } else {
    throw std::runtime_error("answer " + answer + " does not fit message \"" + title + "\"");
  }
  // A known answer must also be a button of this box: "Cancel" is refused by a box that has only
  // OK.
  const bool fits =
      (buttons == Buttons::kOk && result == Answer::kOk) ||
      (buttons == Buttons::kOkCancel && (result == Answer::kOk || result == Answer::kCancel)) ||
      (buttons == Buttons::kYesNo && (result == Answer::kYes || result == Answer::kNo));
  if (!fits) throw std::runtime_error("answer " + answer + " is no button of \"" + title + "\"");
  return result;
}

std::string FakeOperator::input_box(const std::string& prompt, const std::string& title,
                                    const std::string& default_text) {
  requests.push_back({"input", title, prompt, Buttons::kOkCancel, Icon::kNone, default_text});
  const std::string answer = take("input box \"" + title + "\"");
  // OK accepts the proposed text and Cancel gives an empty string, the same as "input " with
  // nothing after it.
  if (answer == "OK") return default_text;
  if (answer == "Cancel") return "";
  // Searching back from position 0 matches only at the start. The prefix is six characters, so
  // "input 061523" returns "061523".
  if (answer.rfind("input ", 0) == 0) return answer.substr(6);
  throw std::runtime_error("answer " + answer + " does not fit an input box");
}

void FakeOperator::add(std::vector<std::string> answers) {
  // Appends without moving the position, so answers for another close can be added after one has
  // run.
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

// Returns copies in the order shown, which stay valid when later boxes are recorded.
std::vector<Request> FakeOperator::of_kind(const std::string& kind) const {
  std::vector<Request> found;
  for (const auto& r : requests) {
    if (r.kind == kind) found.push_back(r);
  }
  return found;
}

std::vector<std::string> FakeOperator::message_titles() const {
  std::vector<std::string> titles;
  for (const auto& r : of_kind("message")) titles.push_back(r.title);
  return titles;
}

}  // namespace tq::test
