/*
 * Plays operator scripts through get_client and checks the returned code, the dialog and message
 * objects in the transcript, and the files left on disk. run() passes the fixture's values along,
 * so several runs in one test behave like repeated calls within one program. Positions in the
 * scripts count from 0 in the sorted list. A scanned list is written to "clientpaths" unless the
 * dialog is cancelled, while a list read from that file is not written back.
 */
#include "clients/get_client.h"

#include <gtest/gtest.h>

#include "tests/clients/clients_fixture.h"

namespace tq {
namespace {

using nlohmann::ordered_json;
using test::name35;
using test::of_op;
using test::write_client;

// The defaulted comparison lets a whole list of messages be checked in one step, including their
// order.
struct Message {
  std::string title, text, icon;
  bool operator==(const Message&) const = default;
};

// Googletest uses this operator to print messages when a comparison fails; it has to be in the
// namespace of Message to be found.
std::ostream& operator<<(std::ostream& out, const Message& m) {
  return out << m.title << " / " << m.text << " / " << m.icon;
}

class GetClientTest : public ::testing::Test {
 protected:
  test::GetClientRun run(const std::string& script) {
    auto result = test::run_get_client(files, script, values);
    // A leftover script line means that the dialog ended early or a message box did not appear, so
    // it counts as a failure.
    EXPECT_TRUE(result.script_used_up) << script;
    return result;
  }
  // Three clients, the longest code four characters: AB, B and XBC1.
  void office() {
    write_client(dir, "AB", "Ab Partners");
    write_client(dir, "B", "Bee Ltd");
    write_client(dir, "XBC1", "Xbc One");
  }
  static std::vector<Message> messages(const test::GetClientRun& r) {
    std::vector<Message> found;
    for (const auto& m : of_op(r.transcript, "message")) {
      found.push_back({m["title"], m["text"], m["icon"]});
    }
    return found;
  }
  // Returns the state of the first event with this text. If a script repeats a line, the later
  // states are not seen. When there is no such event, the returned text says so in the failed
  // comparison.
  static std::string state_after(const test::GetClientRun& r, const std::string& event) {
    for (const auto& e : of_op(r.transcript, "event")) {
      if (e["event"] == event) return e["state"].dump();
    }
    return "no event " + event;
  }
  // A run should end exactly once; with another number of end objects the count is returned, which
  // matches none of the expected words.
  static std::string ended(const test::GetClientRun& r) {
    auto ends = of_op(r.transcript, "end");
    return ends.size() == 1 ? std::string(ends[0]["how"]) : "ends: " + std::to_string(ends.size());
  }

  // Must be declared before files, which is constructed from its path.
  test::TempDir dir;
  LinuxFileSystem files{dir.path()};
  test::SelectionValues values;
};

TEST_F(GetClientTest, ScannedListIsSortedAndWrittenBackAfterOk) {
  write_client(dir, "B1", "Beta Company");
  write_client(dir, "a2", "Alpha Company");

  auto r = run("click OK");

  // Nothing is selected by the script, so OK takes the entry the dialog starts with, the first
  // one.
  EXPECT_EQ(r.result, "a2");
  auto dialogs = of_op(r.transcript, "dialog");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]["title"], "Tarnwell: Change Client");
  EXPECT_EQ(dialogs[0]["items"],
            (ordered_json{"a2 *  " + name35("Alpha Company"), "B1 *  " + name35("Beta Company")}));
  EXPECT_EQ(ended(r), "accepted");
  EXPECT_TRUE(messages(r).empty());
  EXPECT_EQ(dir.read_text("clientpaths"),
            "a2 *  " + name35("Alpha Company") + "\r\nB1 *  " + name35("Beta Company") + "\r\n");
}

TEST_F(GetClientTest, ListFromClientPathsIsNotWrittenBack) {
  write_client(dir, "ZED", "Zed Ltd");
  write_client(dir, "abc", "Abc Inc");
  write_client(dir, "B", "Bee");
  const std::string paths = "  ZED  * old text\r\n\r\nabc\r\nB*whatever\n  C";
  dir.write_text("clientpaths", paths);

  auto r = run("select 2\nclick OK");

  EXPECT_EQ(r.result, "B");
  EXPECT_EQ(
      of_op(r.transcript, "dialog").at(0)["items"],
      (ordered_json{"    * " + name35(""), "abc * " + name35("Abc Inc"), "B   * " + name35("Bee"),
                    "C   * " + name35(""), "ZED * " + name35("Zed Ltd")}));
  // Position 2 is "B", after the empty code and "abc". The text shows the code without the padding
  // used in the display line.
  EXPECT_EQ(state_after(r, "select 2"), R"({"text":"B","selection":2,"selected":"B"})");
  // The file keeps its odd blanks and old texts, which a rewrite from the list would have
  // replaced.
  EXPECT_EQ(dir.read_text("clientpaths"), paths);
}

TEST_F(GetClientTest, WaysOfChoosingAClient) {
  struct Case {
    const char* script;
    const char* result;
    const char* how;
  };
  const Case cases[] = {
      {"click OK", "AB", "accepted"},         // the first entry, its padding dropped by the search
      {"type B\nclick OK", "B", "accepted"},  // exact code, though AB contains it
      {"type b\nenter", "B", "accepted"},
      {"type bc\nclick OK", "XBC1", "accepted"},  // part of a code: first entry containing it
      {"type a\nclick OK", "AB", "accepted"},
      {"select 1\nclick OK", "B", "accepted"},
      {"dblclick 1", "B", "accepted"},
      {"dblclick 2", "XBC1", "accepted"},
      {"escape\nclick OK", "AB", "accepted"},
      {"type B\nclose", "B", "closed"},
      {"type NOPE\nclose", "NOPE", "closed"},  // no check on a close request
      {"select 1\nclick CANCEL", "", "cancelled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case needs a new directory: a "clientpaths" saved by the case before would replace the
    // scan with a listed run.
    test::TempDir office_dir;
    LinuxFileSystem office_files(office_dir.path());
    write_client(office_dir, "AB", "Ab Partners");
    write_client(office_dir, "B", "Bee Ltd");
    write_client(office_dir, "XBC1", "Xbc One");
    // The same values object serves every case, so codes and names from the previous case are
    // present when the next one starts and must not affect it.
    auto r = test::run_get_client(office_files, c.script, values);
    EXPECT_TRUE(r.script_used_up);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(ended(r), c.how);
    EXPECT_TRUE(messages(r).empty());
    // The scanned list is saved unless the dialog was cancelled.
    EXPECT_EQ(office_dir.read_text("clientpaths").empty(), std::string(c.how) == "cancelled");
  }
}

TEST_F(GetClientTest, TypedStatesFollowTheSearch) {
  office();
  auto r = run("type B\ntype bc\nescape\nselect 0\nclick CANCEL");
  EXPECT_EQ(state_after(r, "type B"), R"({"text":"B","selection":1,"selected":"B"})");
  // "bc" is found in XBC1 only. The typed text stays as it is while the selected code becomes the
  // full one, and escape changes neither.
  EXPECT_EQ(state_after(r, "type bc"), R"({"text":"bc","selection":2,"selected":"XBC1"})");
  EXPECT_EQ(state_after(r, "escape"), R"({"text":"bc","selection":2,"selected":"XBC1"})");
  EXPECT_EQ(state_after(r, "select 0"), R"({"text":"AB","selection":0,"selected":"AB"})");
  // Cancel clears the selected code but leaves the text and the list position.
  EXPECT_EQ(state_after(r, "click CANCEL"), R"({"text":"AB","selection":0,"selected":""})");
}

TEST_F(GetClientTest, TypingAnUnlistedClientDirectoryAppendsOneLine) {
  write_client(dir, "A", "Alpha");
  write_client(dir, "NEW", "New Client");
  dir.write_text("clientpaths", "A * Alpha\r\n");

  // The first "type NEW" finds the directory and appends it; the second finds it in the list, so
  // the file gains one line and not two.
  auto r = run("type NEW\ntype NEW\nclick OK");

  EXPECT_EQ(r.result, "NEW");
  EXPECT_EQ(of_op(r.transcript, "dialog").at(0)["items"], (ordered_json{"A * " + name35("Alpha")}));
  // This is the state after the first of the two typed lines: the client is accepted, yet no list
  // position is selected.
  EXPECT_EQ(state_after(r, "type NEW"), R"({"text":"NEW","selection":-1,"selected":"NEW"})");
  EXPECT_EQ(dir.read_text("clientpaths"), "A * Alpha\r\nNEW * " + name35("New Client") + "\r\n");
}

TEST_F(GetClientTest, CodeNamingNoDirectoryGivesTwoMessagesAndKeepsTheDialogOpen) {
  office();
  // Each message box takes one "OK" line from the script. The final CANCEL can only be used if the
  // dialog is still open after both.
  auto r = run("type NOPE\nclick OK\nOK\nOK\nclick CANCEL");
  EXPECT_EQ(messages(r),
            (std::vector<Message>{
                {"Select Client", "Invalid Client ID - Use Create Client for new Client ID's",
                 "information"},
                {"Invalid Client ID", "Invalid Client ID", "stop"}}));
  EXPECT_EQ(state_after(r, "click OK"), R"({"text":"NOPE","selection":-1,"selected":""})");
  EXPECT_EQ(r.result, "");
  EXPECT_FALSE(dir.exists("NOPE"));
}

TEST_F(GetClientTest, OkWithNothingSelected) {
  office();
  // "focus" clears the first entry that the dialog starts with, so OK has nothing to accept and
  // shows a message instead of ending.
  auto r = run("focus\nclick OK\nOK\nclose");
  EXPECT_EQ(state_after(r, "focus"), R"({"text":"","selection":-1,"selected":""})");
  EXPECT_EQ(messages(r),
            (std::vector<Message>{{"Select Client", "You must select a client", "information"}}));
  EXPECT_EQ(ended(r), "closed");
  EXPECT_EQ(r.result, "");
}

TEST_F(GetClientTest, DoubleClickAcceptsAClientWhoseDirectoryIsGone) {
  write_client(dir, "A", "Alpha");
  // Sorted, the list is A, GONE, so position 1 is the code without a directory.
  dir.write_text("clientpaths", "GONE\r\nA\r\n");
  auto r = run("dblclick 1");
  EXPECT_EQ(r.result, "GONE");
  EXPECT_EQ(ended(r), "accepted");
  EXPECT_TRUE(messages(r).empty());
}

TEST_F(GetClientTest, DoubleClickOnAnEmptyCodeDoesNotEnd) {
  write_client(dir, "A", "Alpha");
  dir.write_text("clientpaths", "\r\nA\r\n");
  // The empty line sorts to position 0. Double-clicking it selects an empty code and the dialog
  // goes on, which leaves the second double click to end it.
  auto r = run("dblclick 0\ndblclick 1");
  EXPECT_EQ(state_after(r, "dblclick 0"), R"({"text":"","selection":0,"selected":""})");
  EXPECT_EQ(r.result, "A");
}

TEST_F(GetClientTest, HelpShowsItsEightLines) {
  office();
  auto r = run("click Help\nOK\nclick CANCEL");
  auto boxes = of_op(r.transcript, "message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["title"], "Change CLIENT Help");
  EXPECT_EQ(boxes[0]["buttons"], "OK");
  EXPECT_EQ(boxes[0]["icon"], "none");
  // The text is compared exactly: lines are joined by CR LF, the third ends with a blank before
  // its line break, and the last has no line end.
  EXPECT_EQ(boxes[0]["text"],
            "Enter the Client ID In the top box or click the client id\r\n"
            "in the list box and click OK or Press Enter. You can\r\n"
            "Also use the up/down arrow keys and page up/down \r\n"
            "to display and choose the client you want. Then either\r\n"
            "press the enter key or click OK.\r\n"
            "You can also double click a client id in the listbox\r\n"
            "to select it.\r\n"
            "Client Names are shown to the right of the asterisk");
}

TEST_F(GetClientTest, NoClientAtAllShowsOneMessageAndNoDialog) {
  dir.mkdir("nofile");
  // The one script line answers the message box; a dialog would need a further line to end.
  auto r = run("OK");
  EXPECT_EQ(r.result, "");
  EXPECT_EQ(messages(r), (std::vector<Message>{{"Change Client", "Invalid Client ID", "none"}}));
  EXPECT_TRUE(of_op(r.transcript, "dialog").empty());
  // The label differs from the "propcallback" left after a dialog, which shows that the run
  // stopped before opening one.
  EXPECT_EQ(values.trace_label, "GetCli");
  EXPECT_EQ(dir.read_text("clientpaths"), "");
}

TEST_F(GetClientTest, CancelAfterAScanLeavesClientPathsEmptySoTheNextCallScansAgain) {
  office();
  run("click CANCEL");
  EXPECT_EQ(dir.read_text("clientpaths"), "");
  write_client(dir, "C", "Sea");
  auto r = run("click CANCEL");
  // Three clients from office() plus the new C make four. If the first run had saved its list, C
  // would be missing.
  EXPECT_EQ(of_op(r.transcript, "dialog").at(0)["items"].size(), 4u);
}

TEST_F(GetClientTest, DialogSizesOfThreeAndThirtyClients) {
  struct Case {
    int clients;
    int height, list_height, button_y;
  };
  // In both cases the dialog is 80 higher than its list (140 - 60, 260 - 180) and the buttons
  // stand 40 below the list height (60 + 40, 180 + 40). The list does not grow in step with the
  // clients: ten times as many make it three times as high.
  for (const Case c : {Case{3, 140, 60, 100}, Case{30, 260, 180, 220}}) {
    SCOPED_TRACE(c.clients);
    test::TempDir office_dir;
    LinuxFileSystem office_files(office_dir.path());
    for (int i = 0; i < c.clients; ++i) {
      write_client(office_dir, "C" + std::to_string(1000 + i), "Client");
    }
    auto r = test::run_get_client(office_files, "click CANCEL", values);
    auto dialog = of_op(r.transcript, "dialog").at(0);
    EXPECT_EQ(dialog["width"], 430);
    EXPECT_EQ(dialog["height"], c.height);
    for (const auto& control : dialog["controls"]) {
      if (control["id"] == 121) {
        EXPECT_EQ(control["height"], c.list_height);
      }
      if (control["id"] == 122) {
        EXPECT_EQ(control["width"], 100);
      }
      if (control["kind"] == "button") {
        EXPECT_EQ(control["y"], c.button_y);
      }
    }
  }
}

// Looking at a code leaves no file behind: neither the "clientpaths" lines nor the
// typed texts that name a folder without a client (by name, through "..", by an
// absolute path) make a client file there, and nothing else changes either.
TEST_F(GetClientTest, TextsNamingFoldersWithoutAClientMakeNoFile) {
  write_client(dir, "AB", "Ab Partners");
  for (const char* folder : {"PAPERS", "DOCS", "LETTERS"}) {
    dir.mkdir(folder);
    dir.write_text(std::string(folder) + "/note.txt", "not a client");
  }
  dir.mkdir("EMPTY");
  dir.write_text("EMPTY/CLIENT", "");
  // PAPERS\.. names the current directory by a detour, and the DOCS line is an absolute path;
  // neither place holds a client file.
  dir.write_text("clientpaths", "AB\r\nPAPERS\r\n" + dir.at("DOCS") + "\r\nPAPERS\\..\r\n");
  // Taken after all files are in place, so any file made, removed or changed by the run shows up
  // in the comparison.
  const auto before = dir.tree();

  auto r = run("type LETTERS\ntype LETTERS\\..\ntype " + dir.at("LETTERS") +
               "\ntype EMPTY\ntype NOPE\nclick CANCEL");

  EXPECT_EQ(r.result, "");
  // Listed lines are shown whether or not they lead to a client, so the three folders without one
  // still appear beside AB.
  EXPECT_EQ(of_op(r.transcript, "dialog").at(0)["items"].size(), 4u);
  EXPECT_EQ(dir.tree(), before);
}

TEST_F(GetClientTest, LibraryValuesAfterTheDialog) {
  office();
  // A leftover directory from earlier work must be cleared by the call, not carried into it.
  values.data_directory = "LEFT\\";
  run("click OK");
  EXPECT_EQ(values.data_directory, "");
  EXPECT_EQ(values.trace_label, "propcallback");
  // The codes stay in the caller's values after the dialog has ended, one for each client of
  // office().
  EXPECT_EQ(values.client_codes.size(), 3u);
}

}  // namespace
}  // namespace tq
