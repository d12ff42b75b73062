#pragma once
// An operator for step tests: answers every message box with its first button
// (Yes for Yes/No), every input box with empty text, and keeps what it was shown.

#include <string>
#include <utility>
#include <vector>

#include "platform/operator.h"

namespace tq::test {

class QuietOperator : public Operator {
 public:
  Answer message_box(const std::string& text, const std::string& title, Buttons buttons,
                     Icon) override {
    messages.emplace_back(title, text);
    return buttons == Buttons::kYesNo ? Answer::kYes : Answer::kOk;
  }
  std::string input_box(const std::string&, const std::string&, const std::string&) override {
    return "";
  }
  void beep() override {}
  DialogEnd run_dialog(const DialogLayout&, DialogHandler&) override {
    return DialogEnd::kCancelled;
  }
  std::vector<std::pair<std::string, std::string>> messages;  // title, text
};

}  // namespace tq::test
