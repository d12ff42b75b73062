// The console face: requests drawn from their layout, answers read with the
// script's words, a line that does not fit asked again.

#include "tqhost/script/console_operator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/tqhost/fake_dialog.h"
#include "tqhost/script/scripted_operator.h"

namespace tq {
namespace {

using test::fake_layout;
using test::FakeDialog;

struct AtConsole {
  explicit AtConsole(const std::string& typed, bool echo = false)
      : in(typed), transcript(&log), ui(in, out, transcript, echo) {}

  std::istringstream in;
  std::ostringstream out;
  std::ostringstream log;
  Transcript transcript;
  ConsoleOperator ui;
};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ConsoleOperator, LineThatDoesNotFitIsAskedAgain) {
  AtConsole console("Yes\n\nok\n");
  EXPECT_EQ(console.ui.message_box("Cancel the close?", "Confirm", Buttons::kOkCancel,
                                   Icon::kInformation),
            Answer::kOk);
  const std::string shown = console.out.str();
  EXPECT_TRUE(contains(shown, "Confirm")) << shown;
  EXPECT_TRUE(contains(shown, "(i)  Cancel the close?")) << shown;
  EXPECT_TRUE(contains(shown, "[ OK ]  [ Cancel ]")) << shown;
  EXPECT_TRUE(contains(shown,
                       "That does not fit: input line 1 \"Yes\" does not fit the message box "
                       "\"Confirm\": the box's buttons are OK or Cancel\nPlease try again."))
      << shown;
  // Only the answer taken reaches the transcript.
  EXPECT_EQ(
      console.log.str(),
      R"({"op":"message","title":"Confirm","text":"Cancel the close?","buttons":"OKCancel","icon":"information","answer":"OK"})"
      "\n");
}

// Answers piped in (no terminal) are shown after the prompt; comments are not.
TEST(ConsoleOperator, PipedAnswersAreShownAfterThePrompt) {
  AtConsole console("# the confirmation\nOK\n", /*echo=*/true);
  EXPECT_EQ(console.ui.message_box("Go on?", "Confirm", Buttons::kOkCancel, Icon::kNone),
            Answer::kOk);
  const std::string shown = console.out.str();
  EXPECT_TRUE(contains(shown, "Answer OK or Cancel.\n> OK\n")) << shown;
  EXPECT_FALSE(contains(shown, "the confirmation")) << shown;
}

// Enter alone at the terminal presses the default button, which the prompt names;
// piped answers are a script, whose blank lines are skipped.
TEST(ConsoleOperator, EmptyLineAtTheTerminalTakesTheDefault) {
  {
    AtConsole console("\n \n");
    EXPECT_EQ(console.ui.message_box("Go on?", "Confirm", Buttons::kOkCancel, Icon::kNone),
              Answer::kOk);
    EXPECT_EQ(console.ui.message_box("Clear?", "Payroll", Buttons::kYesNo, Icon::kNone),
              Answer::kYes);
    EXPECT_TRUE(contains(console.out.str(), "Answer OK or Cancel.\n[OK] > ")) << console.out.str();
    EXPECT_TRUE(contains(console.out.str(), "Answer Yes or No.\n[Yes] > ")) << console.out.str();
  }
  {
    AtConsole console("\n");
    EXPECT_EQ(console.ui.input_box("Date?", "New Date", "063024"), "063024");
    EXPECT_TRUE(contains(console.log.str(), R"("answer":"OK","text":"063024")"))
        << console.log.str();
  }
  {
    // Enter in the dialog: its default command, which here asks for a client first
    AtConsole console("\n\nselect 1\n\n");
    FakeDialog dialog(console.ui);
    EXPECT_EQ(console.ui.run_dialog(fake_layout(), dialog), DialogEnd::kAccepted);
    EXPECT_EQ(dialog.log,
              (std::vector<std::string>{"open:", "told", "select:1", "changed:B", "list done"}));
    EXPECT_TRUE(contains(console.log.str(), R"({"op":"event","event":"enter",)"))
        << console.log.str();
  }
  {
    AtConsole piped("\nNo\n", /*echo=*/true);
    EXPECT_EQ(piped.ui.message_box("Clear?", "Payroll", Buttons::kYesNo, Icon::kNone), Answer::kNo);
  }
}

// Every line drawn fits a terminal of 80 columns: a dialog as wide as the
// change-client one is cut at its 78th column, its list showing the items' start.
TEST(ConsoleOperator, DrawingsFitEightyColumns) {
  AtConsole console("OK\nclick CANCEL\n");
  console.ui.message_box(std::string(60, 'a') + " " + std::string(30, 'b'), "Wide", Buttons::kOk,
                         Icon::kStop);
  DialogLayout wide = fake_layout();
  wide.width = 430;
  wide.controls[2].width = 300;  // the list, from column 11 to 86
  wide.controls[1].width = 240;  // the text box
  wide.items[0] = "AB *" + std::string(35, 'N') + " and more beyond the 78th column";
  FakeDialog dialog(console.ui);
  console.ui.run_dialog(wide, dialog);

  std::istringstream shown(console.out.str());
  int widest = 0;
  for (std::string line; std::getline(shown, line);) {
    widest = std::max(widest, static_cast<int>(line.size()));
  }
  EXPECT_EQ(widest, 80) << console.out.str();
  EXPECT_TRUE(contains(console.out.str(), " 0 AB *" + std::string(35, 'N') + " and more"))
      << console.out.str();
}

TEST(ConsoleOperator, EndOfInputFailsAsTheScriptDoes) {
  AtConsole console("maybe\n");
  try {
    console.ui.input_box("Date?", "New Date", "063024");
    ADD_FAILURE() << "the input box returned";
  } catch (const ScriptMismatch& error) {
    EXPECT_STREQ(error.what(), R"(end of input while the input box "New Date" waits)");
  }
}

TEST(ConsoleOperator, DrawsTheListWithNumbersAndTheSelection) {
  AtConsole console("select 1\nclick OK\n");
  FakeDialog dialog(console.ui);
  EXPECT_EQ(console.ui.run_dialog(fake_layout(), dialog), DialogEnd::kAccepted);
  const std::string shown = console.out.str();
  EXPECT_TRUE(contains(shown, "Pick Client")) << shown;
  EXPECT_TRUE(contains(shown, "Code:")) << shown;
  // Before the event: nothing selected, an empty text box; after it: item 1 and its code.
  EXPECT_TRUE(contains(shown, " 1 B  *Beta")) << shown;
  EXPECT_TRUE(contains(shown, ">1 B  *Beta")) << shown;
  EXPECT_TRUE(contains(shown, " 0 AB *Alpha")) << shown;
  EXPECT_TRUE(contains(shown, "[B                 ]")) << shown;
  EXPECT_TRUE(contains(shown, "[   OK   ]")) << shown;
  EXPECT_TRUE(contains(shown, "[ x ]")) << shown;
  EXPECT_TRUE(contains(shown, "select N, dblclick N")) << shown;
}

TEST(ConsoleOperator, WritesTheSameTranscriptAsTheScript) {
  const std::string script = "enter\nOK\nfocus\nselect 2\ntype Q\ndblclick 0\n";
  AtConsole console(script);
  FakeDialog at_console(console.ui);
  console.ui.run_dialog(fake_layout(), at_console);

  std::ostringstream scripted_log;
  Transcript transcript(&scripted_log);
  ScriptedOperator scripted(script, transcript);
  FakeDialog from_script(scripted);
  scripted.run_dialog(fake_layout(), from_script);

  EXPECT_EQ(console.log.str(), scripted_log.str());
  EXPECT_EQ(at_console.log, from_script.log);
}

// The calculator's key pad as laid out in dialog units; the console shows it by
// position, so it reads as it looks.
DialogLayout key_pad_layout() {
  DialogLayout layout;
  layout.title = "Quick-Calc";
  layout.width = 123;
  layout.height = 120;
  auto button = [](int id, const char* text, int x, int y) {
    return ControlSpec{id, ControlKind::kButton, text, x, y, 20, 14, 0};
  };
  layout.controls = {
      {101, ControlKind::kEdit, "", 10, 30, 100, 14, 0},
      {102, ControlKind::kLabel, "", 65, 12, 48, 12, style::kRightAlign},
      {103, ControlKind::kLabel, "Total", 10, 12, 50, 12, 0},
      {104, ControlKind::kGroup, "Calculator", 5, 2, 112, 25, 0},
      {104, ControlKind::kGroup, "", 5, 24, 112, 90, 0},
      button(202, "C", 62, 95),
      button(301, "7", 20, 50),
      button(302, "8", 41, 50),
      button(303, "9", 62, 50),
      button(304, "4", 20, 65),
      button(305, "5", 41, 65),
      button(306, "6", 62, 65),
      button(307, "1", 20, 80),
      button(308, "2", 41, 80),
      button(309, "3", 62, 80),
      button(201, ".", 20, 95),
      button(310, "0", 41, 95),
      button(311, "+", 83, 50),
      button(312, "-", 83, 65),
      button(313, "x", 83, 80),
      button(314, "/", 83, 95),
  };
  return layout;
}

TEST(ConsoleOperator, KeyPadReadsByRowsAndShowsTheTotal) {
  struct ShowsTotal : DialogHandler {
    void on_command(DialogView& view, int id, Notify) override {
      if (id == 307) view.set_text(102, "      1,234.50");
      if (id == kIdEscape) view.end(DialogEnd::kClosed);
    }
    void on_close(DialogView&) override {}
    DialogState state(DialogView& view) override { return {{"total", view.text(102)}}; }
  } handler;
  AtConsole console("key 1\nescape\n");
  EXPECT_EQ(console.ui.run_dialog(key_pad_layout(), handler), DialogEnd::kClosed);

  std::istringstream shown(console.out.str());
  std::vector<std::string> wanted = {"Calculator",           "Total             1,234.50",
                                     "[ 7 ][ 8 ][ 9 ][ + ]", "[ 4 ][ 5 ][ 6 ][ - ]",
                                     "[ 1 ][ 2 ][ 3 ][ x ]", "[ . ][ 0 ][ C ][ / ]"};
  // The last drawing (after the total was set) holds the rows in this order.
  std::size_t next = 0;
  for (std::string line; std::getline(shown, line);) {
    if (next < wanted.size() && contains(line, wanted[next])) ++next;
    if (contains(line, "Quick-Calc") && next < wanted.size()) next = 0;  // a new drawing
  }
  EXPECT_EQ(next, wanted.size()) << console.out.str();
}

TEST(ConsoleOperator, BytesAboveAsciiAreShownAsTheirCharacters) {
  AtConsole console("OK\n");
  console.ui.message_box("Caf\xE9\r\nsecond line", "T\x01", Buttons::kOk, Icon::kStop);
  const std::string shown = console.out.str();
  EXPECT_TRUE(contains(shown, "(X)  Caf\xC3\xA9")) << shown;
  EXPECT_TRUE(contains(shown, "     second line")) << shown;
  EXPECT_TRUE(contains(shown, "T.")) << shown;
}

}  // namespace
}  // namespace tq
