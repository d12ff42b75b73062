/*
 * Tests the calculator dialog at two levels. The first tests send commands straight to the handler
 * through a recording view, which stores texts, focus requests and endings and feeds entry-box
 * changes back into the handler. The later ones run a whole calcit call with a scripted operator
 * and compare the returned strings or the states in the JSON transcript. Amounts are counted in
 * hundredths, so 12 is 1200 in the engine and in the result, but 12.00 in the total label.
 */
#include "quickcalc/calc_dialog.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "entry/entries.h"
#include "platform/linux/linux_file_system.h"
#include "tqhost/script/scripted_operator.h"
#include "tqhost/script/transcript.h"

namespace tq {
namespace {

using nlohmann::json;

// A view that behaves as the real controls do where the handler relies on it:
// setting the entry box's text raises its change notification at once.
class RecordingView : public DialogView {
 public:
  explicit RecordingView(DialogHandler& handler) : handler_(handler) {}
  // A control never written reads as empty, because the map's operator[] creates the missing text.
  std::string text(int id) override { return texts_[id]; }
  void set_text(int id, const std::string& text) override {
    // Stored before the notification goes out, so a handler that reads the box back from inside
    // on_command sees the new text.
    texts_[id] = text;
    if (id == calc_id::kEntryBox) {
      // A handler that sets the entry box from inside its own notification comes back through
      // here. depth_ counts the calls still open and max_depth_ keeps the highest count reached.
      ++depth_;
      max_depth_ = std::max(max_depth_, depth_);
      handler_.on_command(*this, id, Notify::kChanged);
      --depth_;
    }
  }
  int selection(int) override { return -1; }
  void select(int, int) override {}
  std::string item(int, int) override { return ""; }
  void focus(int id) override { focused.push_back(id); }
  void end(DialogEnd how) override { ended.push_back(how); }

  std::vector<int> focused;
  std::vector<DialogEnd> ended;
  int max_depth_ = 0;

 private:
  // Kept by reference, so the dialog must outlive the view; the tests declare it first.
  DialogHandler& handler_;
  std::map<int, std::string> texts_;
  int depth_ = 0;
};

TEST(CalcDialog, KeysFocusTheEntryBoxAndEnterLeavesTheFocus) {
  CalcEngine engine;
  CalcDialog dialog(engine);
  RecordingView view(dialog);

  dialog.on_command(view, 307, Notify::kClicked);  // "1"
  EXPECT_EQ(view.focused, std::vector<int>{calc_id::kEntryBox});
  EXPECT_EQ(view.text(calc_id::kEntryBox), "1");
  EXPECT_EQ(view.text(calc_id::kTotalLabel), "");  // empty until the first operation

  // Without this reset the focus request of the "1" key would still be listed, and the check that
  // Enter makes none would fail.
  view.focused.clear();
  dialog.on_command(view, kIdEnter, Notify::kClicked);
  EXPECT_TRUE(view.focused.empty());
  EXPECT_EQ(view.text(calc_id::kTotalLabel), "          1.00");
  EXPECT_EQ(view.text(calc_id::kEntryBox), "");

  dialog.on_command(view, calc_id::kClear, Notify::kClicked);
  EXPECT_EQ(view.focused, std::vector<int>{calc_id::kEntryBox});
  EXPECT_EQ(view.text(calc_id::kTotalLabel), "          0.00");
  EXPECT_TRUE(view.ended.empty());  // nothing but Escape and the close box ends it
}

TEST(CalcDialog, OperatorKeyAppliesThroughTheNestedNotification) {
  CalcEngine engine;
  CalcDialog dialog(engine);
  RecordingView view(dialog);
  // 307 and 308 key "1" and "2", so the plus key completes "12+" and the total becomes 12.00,
  // counted as 1200.
  for (int id : {307, 308, calc_id::kPlus}) dialog.on_command(view, id, Notify::kClicked);
  EXPECT_EQ(engine.total(), 1200);
  EXPECT_EQ(view.text(calc_id::kEntryBox), "");
  // The key's text, then the box emptied inside that notification: two deep.
  EXPECT_EQ(view.max_depth_, 2);
  // The "x" key adds "*", and a lone operator waits in the box.
  dialog.on_command(view, calc_id::kTimes, Notify::kClicked);
  EXPECT_EQ(view.text(calc_id::kEntryBox), "*");
  // Focus notifications of a key do not press it.
  dialog.on_command(view, 301, Notify::kSetFocus);
  EXPECT_EQ(view.text(calc_id::kEntryBox), "*");
}

TEST(CalcDialog, EscapeCancelsAndTheCloseBoxCloses) {
  CalcEngine engine;
  CalcDialog dialog(engine);
  RecordingView view(dialog);
  // The view merely records an ending, so one dialog can be ended both ways and the two kinds
  // compared in order.
  dialog.on_command(view, kIdEscape, Notify::kClicked);
  dialog.on_close(view);
  EXPECT_EQ(view.ended, (std::vector<DialogEnd>{DialogEnd::kCancelled, DialogEnd::kClosed}));
}

struct CalcRun {
  std::vector<std::string> results;
  std::vector<json> transcript;
};

// Calls CALCIT `calls` times with one scripted operator.
CalcRun run_calcit(const std::string& script, int calls = 1) {
  std::ostringstream out;
  Transcript transcript(&out);
  ScriptedOperator ui(script, transcript);
  LinuxFileSystem files;
  Platform platform{files, ui};
  CalcRun run;
  // All calls share one operator, so a later call takes up the script where the earlier one
  // stopped. The check after the loop catches script lines that no call consumed.
  for (int i = 0; i < calls; ++i) run.results.push_back(calcit(platform, 0));
  EXPECT_TRUE(ui.finished()) << script;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) run.transcript.push_back(json::parse(line));
  return run;
}

TEST(Calcit, ExamplesThroughTheScriptedOperator) {
  struct Case {
    const char* script;
    const char* result;
  };
  // A result that is not negative starts with a blank where the minus sign would stand. In the row
  // with 10, "3/" leaves 3.33 after rounding, and x3 then gives 9.99, hence " 999" and not "
  // 1000".
  const std::vector<Case> cases = {
      {"key 1\nkey 2\nkey +\nescape\n", " 1200"},
      {"type 12+\nclose\n", " 1200"},
      {"type 12\nenter\ntype -2\nenter\ntype x3\nenter\ntype /4\nenter\nescape\n", " 750"},
      {"key 5\nkey -\nescape\n", "-500"},
      {"key -\nkey 5\nkey -\nescape\n", " 500"},
      {"type 2^10\nenter\ntype ^3\nenter\ntype 2^\nenter\nescape\n", " 102600"},
      {"type 12\nenter\ntype x\nenter\nescape\n", " 0"},
      {"type 12\nenter\ntype /\nenter\nescape\n", " 1200"},
      {"type 1,234\nenter\nescape\n", " 100"},
      {"type 10\nenter\nkey 3\nkey /\ntype x3\nenter\nescape\n", " 999"},
      {"type 6\nenter\nkey x\nkey 3\nenter\nescape\n", " 1800"},
      {"type 5\nenter\nkey 4\nkey x\nescape\n", " 2000"},
      {"type 7\nenter\nkey 9\nkey C\nescape\n", " 0"},
      {"type 12.34\nenter\nescape\n", " 1234"},
      {"type -0.5\nenter\nclose\n", "-50"},
      {"escape\n", " 0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(run_calcit(c.script).results, std::vector<std::string>{c.result}) << c.script;
}

TEST(Calcit, StateAfterEachEvent) {
  const CalcRun run = run_calcit("key 1\nkey 2\nkey +\nkey x\nenter\nescape\n");
  std::vector<json> states;
  // The transcript holds other kinds of objects too; the event objects carry the state wanted
  // here.
  for (const auto& object : run.transcript)
    if (object["op"] == "event") states.push_back(object["state"]);
  // An ASSERT, because the loop below indexes five states and must not run past the end of a
  // shorter list.
  ASSERT_GE(states.size(), 5u);
  // The last state follows from Enter on a lone "*": it multiplies by 0, so 12.00 becomes 0.00.
  const std::vector<json> expected = {
      {{"entry", "1"}, {"total", ""}},
      {{"entry", "12"}, {"total", ""}},
      {{"entry", ""}, {"total", "         12.00"}},
      {{"entry", "*"}, {"total", "         12.00"}},
      {{"entry", ""}, {"total", "          0.00"}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(states[i], expected[i]) << i;
}

TEST(Calcit, SecondCallStartsFromZero) {
  // The first escape ends call one with 9 still unapplied, so it returns 1234. Call two consists
  // of the second escape alone and shows that neither the total nor the waiting 9 was carried
  // over.
  const CalcRun run = run_calcit("type 12.34\nenter\ntype 9\nescape\nescape\n", 2);
  EXPECT_EQ(run.results, (std::vector<std::string>{" 1234", " 0"}));
}

}  // namespace
}  // namespace tq
