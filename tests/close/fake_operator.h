#pragma once
// An operator for the close's unit tests: it answers from a list of prepared
// answers ("OK", "Cancel", "Yes", "No", "input TEXT") and keeps every request.
// Running out of answers fails the test at once instead of waiting.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/operator.h"

namespace tq::test {

struct Request {
  std::string kind;  // "message", "input", "beep"
  std::string title, text;
  Buttons buttons = Buttons::kOk;
  Icon icon = Icon::kNone;
  std::string default_text;
};

class FakeOperator : public Operator {
 public:
  explicit FakeOperator(std::vector<std::string> answers = {}) : answers_(std::move(answers)) {}

  Answer message_box(const std::string& text, const std::string& title, Buttons buttons,
                     Icon icon) override;
  std::string input_box(const std::string& prompt, const std::string& title,
                        const std::string& default_text) override;
  void beep() override { requests.push_back({"beep", "", "", Buttons::kOk, Icon::kNone, ""}); }
  DialogEnd run_dialog(const DialogLayout&, DialogHandler&) override {
    throw std::logic_error("the close shows no dialog");
  }

  void add(std::vector<std::string> answers);
  bool all_answered() const { return next_ == answers_.size(); }
  // Requests of one kind, in order.
  std::vector<Request> of_kind(const std::string& kind) const;
  std::vector<std::string> message_titles() const;

  std::vector<Request> requests;

 private:
  std::string take(const std::string& what);
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

}  // namespace tq::test
