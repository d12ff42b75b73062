// The scripted operator: answers, dialog events and the transcript they leave,
// and every way a script can fail to fit.

#include "tqhost/script/scripted_operator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/tqhost/fake_dialog.h"

namespace tq {
namespace {

using test::fake_layout;
using test::FakeDialog;

// A scripted operator over a script, with its transcript lines at hand.
struct Played {
  // The operator reads the script given here and writes to the transcript, which in turn writes
  // into out.
  explicit Played(const std::string& script) : transcript(&out), ui(script, transcript) {}

  // Reads a copy of what has been written so far, so it can be called repeatedly and in the middle
  // of a run. The newlines are dropped.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }

  // The order of these three members matters: transcript takes the address of out and ui takes
  // transcript, so each must be built before the one that uses it and destroyed after it.
  std::ostringstream out;
  Transcript transcript;
  ScriptedOperator ui;
};

// Besides upper and lower case, the blanks around a word are ignored, as "  Ok  " shows. Each
// script holds one line, so finished() also proves that the box used it up.
TEST(ScriptedMessageBox, ButtonWordsInAnyCase) {
  struct Case {
    Buttons buttons;
    const char* line;
    Answer answer;
  } cases[] = {
      {Buttons::kOk, "OK", Answer::kOk},
      {Buttons::kOk, "ok", Answer::kOk},
      {Buttons::kOkCancel, "CANCEL", Answer::kCancel},
      {Buttons::kOkCancel, "  Ok  ", Answer::kOk},
      {Buttons::kYesNo, "yes", Answer::kYes},
      {Buttons::kYesNo, "No", Answer::kNo},
  };
  for (const Case& c : cases) {
    Played played(c.line);
    EXPECT_EQ(played.ui.message_box("text", "Title", c.buttons, Icon::kNone), c.answer) << c.line;
    EXPECT_TRUE(played.ui.finished());
  }
}

// The carriage return must go before a line is judged: otherwise "   \r" would not count as blank
// and "Yes\r" would match no button.
TEST(ScriptedMessageBox, BlankAndCommentLinesAreSkippedAndCrLfAccepted) {
  Played played("# the close asks first\r\n\r\n   \r\nYes\r\n");
  EXPECT_EQ(played.ui.message_box("Go on?", "Close", Buttons::kYesNo, Icon::kStop), Answer::kYes);
  EXPECT_EQ(
      played.lines(),
      std::vector<std::string>{
          R"({"op":"message","title":"Close","text":"Go on?","buttons":"YesNo","icon":"stop","answer":"Yes"})"});
}

// OK returns the default text. Cancel returns an empty string, and so does "input" with nothing
// after it, so only the answer in the transcript tells those two apart.
TEST(ScriptedInputBox, OkCancelAndInputText) {
  struct Case {
    const char* line;
    std::string returned;
    const char* answer;
  } cases[] = {
      {"OK", "063024", "OK"},
      {"cancel", "", "Cancel"},
      {"input 073124", "073124", "OK"},
      {"INPUT  two blanks ", " two blanks ", "OK"},  // everything after the single blank
      {"input ", "", "OK"},
      {"input", "", "OK"},
  };
  for (const Case& c : cases) {
    Played played(c.line);
    EXPECT_EQ(played.ui.input_box("New date?", "Date", "063024"), c.returned) << c.line;
    // The line is parsed and its fields looked up by name, so this test does not depend on their
    // order.
    auto object = nlohmann::ordered_json::parse(played.lines().at(0));
    EXPECT_EQ(object["answer"], c.answer) << c.line;
    EXPECT_EQ(object["text"], c.returned) << c.line;
    EXPECT_EQ(object["default"], "063024");
  }
}

// The "OK" is still waiting after the beep, which shows that a beep leaves a trace in the
// transcript but uses up no answer.
TEST(ScriptedBeep, TakesNoLine) {
  Played played("OK");
  played.ui.beep();
  EXPECT_FALSE(played.ui.finished());
  EXPECT_EQ(played.lines(), std::vector<std::string>{R"({"op":"beep"})"});
}

// Four transcript lines are expected: the dialog, two events and the end. The nested text change
// reaches the handler but gets no line of its own.
TEST(ScriptedDialog, ListChoiceRaisesNestedTextChangeThenAccepts) {
  Played played("select 1\nclick ok\n");
  DialogLayout layout = fake_layout();
  FakeDialog dialog(played.ui);

  EXPECT_EQ(played.ui.run_dialog(layout, dialog), DialogEnd::kAccepted);

  // The text box's change is handled inside the list handling, before it goes on.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"open:", "select:1", "changed:B", "list done"}));
  auto lines = played.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(nlohmann::ordered_json::parse(lines[0])["op"], "dialog");
  // The state is taken after the handler has run, so the text box already holds the "B" that
  // choosing item 1 put there.
  EXPECT_EQ(lines[1], R"({"op":"event","event":"select 1","state":{"text":"B","selection":1}})");
  EXPECT_EQ(lines[2], R"({"op":"event","event":"click ok","state":{"text":"B","selection":1}})");
  EXPECT_EQ(lines[3], R"({"op":"end","how":"accepted"})");
}

// An event's line is written once its handler has returned. The message box is raised during the
// first enter, so its line (index 1) comes before that event's line (index 2), and the box, not
// the dialog, takes the "OK".
TEST(ScriptedDialog, MessageBoxInsideTheDialogTakesTheNextLine) {
  Played played("enter\nOK\ntype CD\nenter\n");
  FakeDialog dialog(played.ui);

  EXPECT_EQ(played.ui.run_dialog(fake_layout(), dialog), DialogEnd::kAccepted);

  auto lines = played.lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(nlohmann::ordered_json::parse(lines[1])["op"], "message");
  EXPECT_EQ(nlohmann::ordered_json::parse(lines[1])["title"], "Select Client");
  // A selection of -1 means that no list item is chosen; typing a code leaves it so.
  EXPECT_EQ(lines[2], R"({"op":"event","event":"enter","state":{"text":"","selection":-1}})");
  EXPECT_EQ(lines[3], R"({"op":"event","event":"type CD","state":{"text":"CD","selection":-1}})");
  EXPECT_EQ(lines[5], R"({"op":"end","how":"accepted"})");
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"open:", "told", "changed:CD"}));
}

// Setting a text notifies even when nothing changes: "type " with no text gives "changed:" on a
// box that was already empty. "key X" presses the button captioned "x", so captions match in any
// case. A double click arrives as one notification, with no "select:" before it.
TEST(ScriptedDialog, EachEventReachesTheHandlerOnce) {
  struct Case {
    std::string script;
    DialogEnd how;
    std::vector<std::string> log;  // after "open:"
  } cases[] = {
      {"type \n close", DialogEnd::kClosed, {"changed:"}},
      {"type  AB \nclick CANCEL", DialogEnd::kCancelled, {"changed: AB "}},
      {"focus\nescape\nkey X\nclick Cancel", DialogEnd::kCancelled, {"focus", "escape", "times"}},
      {"dblclick 2", DialogEnd::kAccepted, {"dblclick:2", "changed:CD", "list done"}},
      {"select 0\nselect 2\nclose",
       DialogEnd::kClosed,
       {"select:0", "changed:AB", "list done", "select:2", "changed:CD", "list done"}},
  };
  for (const Case& c : cases) {
    Played played(c.script);
    FakeDialog dialog(played.ui);
    EXPECT_EQ(played.ui.run_dialog(fake_layout(), dialog), c.how) << c.script;
    // Each run logs "open:" first, with nothing after the colon because the text box starts out
    // empty, so the cases list only what follows.
    std::vector<std::string> log = {"open:"};
    log.insert(log.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(dialog.log, log) << c.script;
    EXPECT_TRUE(played.ui.finished()) << c.script;
  }
}

// The end must be noticed before a script line is read: "close" is still unused afterwards, and
// how the dialog ended is what on_open said, not what that line would have caused.
TEST(ScriptedDialog, EndingInOnOpenTakesNoLine) {
  struct EndsAtOnce : DialogHandler {
    void on_open(DialogView& view) override { view.end(DialogEnd::kCancelled); }
    void on_command(DialogView&, int, Notify) override {}
    void on_close(DialogView&) override {}
    DialogState state(DialogView&) override { return {}; }
  } handler;
  Played played("close");
  EXPECT_EQ(played.ui.run_dialog(fake_layout(), handler), DialogEnd::kCancelled);
  EXPECT_FALSE(played.ui.finished());
  EXPECT_EQ(played.lines().back(), R"({"op":"end","how":"cancelled"})");
}

TEST(ScriptedDialog, ANotificationThatNeverSettlesIsStopped) {
  // A handler that answers every change of the text box with another change.
  struct Restless : DialogHandler {
    // Each call makes the text one letter longer, so "a" becomes "aa", then "aaa", and the value
    // never repeats. Only a limit in the operator can end this, and it must show as an exception
    // rather than as endless nesting.
    void on_command(DialogView& view, int id, Notify) override {
      view.set_text(id, view.text(id) + "a");
    }
    void on_close(DialogView&) override {}
    DialogState state(DialogView&) override { return {}; }
  } handler;
  Played played("type a");
  EXPECT_THROW(played.ui.run_dialog(fake_layout(), handler), std::runtime_error);
}

// Runs one request of each kind on the script; the what() of the mismatch.
enum class Request { kMessage, kInput, kDialog };

// Builds a fresh operator and dialog for each call, so line numbers start at 1 again. Only a
// ScriptMismatch is caught; another exception would leave the function and fail the test.
std::string mismatch(Request request, const std::string& script) {
  Played played(script);
  FakeDialog dialog(played.ui);
  try {
    switch (request) {
      case Request::kMessage:
        played.ui.message_box("Cancel the close?", "Confirm", Buttons::kOkCancel, Icon::kNone);
        break;
      case Request::kInput:
        played.ui.input_box("Date?", "New Date", "063024");
        break;
      case Request::kDialog:
        played.ui.run_dialog(fake_layout(), dialog);
        break;
    }
  } catch (const ScriptMismatch& error) {
    return error.what();
  }
  // Differs from every expected reason, so a request that was wrongly accepted fails the
  // comparison instead of passing unseen.
  return "(no mismatch)";
}

TEST(ScriptMismatch, NamesTheLineAndTheRequestOnOneLine) {
  struct Case {
    Request request;
    std::string script;
    std::string reason;
  } cases[] = {
      {Request::kMessage, "Yes",
       R"(script line 1 "Yes" does not fit the message box "Confirm": the box's buttons are OK or Cancel)"},
      {Request::kMessage, "# comment\n\nOK now",
       R"(script line 3 "OK now" does not fit the message box "Confirm": "OK" takes nothing after it)"},
      {Request::kMessage, "", R"(end of script while the message box "Confirm" waits)"},
      {Request::kInput, "maybe",
       R"(script line 1 "maybe" does not fit the input box "New Date": an input box takes OK, Cancel or input TEXT)"},
      {Request::kInput, "# only a comment",
       R"(end of script while the input box "New Date" waits)"},
      {Request::kDialog, "select 99",
       R"(script line 1 "select 99" does not fit the dialog "Pick Client": there is no list item 99: the list has items 0 to 2)"},
      {Request::kDialog, "dblclick 3",
       R"(script line 1 "dblclick 3" does not fit the dialog "Pick Client": there is no list item 3: the list has items 0 to 2)"},
      {Request::kDialog, "select -1",
       R"(script line 1 "select -1" does not fit the dialog "Pick Client": "select" needs a list item number from 0)"},
      {Request::kDialog, "select one",
       R"(script line 1 "select one" does not fit the dialog "Pick Client": "select" needs a list item number from 0)"},
      {Request::kDialog, "select",
       R"(script line 1 "select" does not fit the dialog "Pick Client": "select" needs a list item number from 0)"},
      {Request::kDialog, "key Q",
       R"(script line 1 "key Q" does not fit the dialog "Pick Client": no push button is captioned "Q" (buttons: OK CANCEL x))"},
      {Request::kDialog, "click Help",
       R"(script line 1 "click Help" does not fit the dialog "Pick Client": no push button is captioned "Help" (buttons: OK CANCEL x))"},
      {Request::kDialog, "jump",
       R"(script line 1 "jump" does not fit the dialog "Pick Client": a dialog takes one of: type TEXT, focus, select N, dblclick N, key K, click CAPTION, enter, escape, close)"},
      {Request::kDialog, "escape\tnow",
       R"(script line 1 "escape\tnow" does not fit the dialog "Pick Client": "escape" takes nothing after it)"},
      {Request::kDialog, "OK",
       R"(script line 1 "OK" does not fit the dialog "Pick Client": a dialog takes one of: type TEXT, focus, select N, dblclick N, key K, click CAPTION, enter, escape, close)"},
      {Request::kDialog, "type AB\nescape",
       R"(end of script while the dialog "Pick Client" waits)"},
      // The message box raised inside the dialog names itself.
      {Request::kDialog, "enter\nYes",
       R"(script line 2 "Yes" does not fit the message box "Select Client": the box's buttons are OK)"},
      {Request::kDialog, "enter", R"(end of script while the message box "Select Client" waits)"},
  };
  for (const Case& c : cases) {
    std::string reason = mismatch(c.request, c.script);
    EXPECT_EQ(reason, c.reason) << c.script;
    // A reason has to stay on one line whatever the script holds; the tab in "escape\tnow" is
    // likewise quoted as a backslash and a t.
    EXPECT_EQ(reason.find('\n'), std::string::npos);
  }
}

TEST(ScriptMismatch, LayoutWithoutTextBoxOrListRefusesTheirEvents) {
  DialogLayout layout = fake_layout();
  // Removes indexes 1 and 2, the text box and the list, since the end of the range is not
  // included; the label and the three buttons stay.
  layout.controls.erase(layout.controls.begin() + 1, layout.controls.begin() + 3);
  for (const char* line : {"type A", "focus", "select 0"}) {
    Played played(line);
    FakeDialog dialog(played.ui);
    try {
      played.ui.run_dialog(layout, dialog);
      ADD_FAILURE() << line << " was taken";
    } catch (const ScriptMismatch& error) {
      // Only the common part of the reason is checked, because the missing control differs between
      // the three lines.
      EXPECT_NE(std::string(error.what()).find("the dialog has no"), std::string::npos) << line;
    }
  }
}

TEST(ScriptedOperator, ReportsTheFirstLineLeftOver) {
  Played played("OK\n\n# then\nYes\nNo");
  played.ui.message_box("a", "b", Buttons::kOk, Icon::kNone);
  ASSERT_TRUE(played.ui.next_unused().has_value());
  EXPECT_EQ(played.ui.next_unused()->number, 4);
  EXPECT_EQ(played.ui.next_unused()->text, "Yes");
}

}  // namespace
}  // namespace tq
