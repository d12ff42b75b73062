/*
 * Exercises ClientList over a temporary directory, both when it scans for client directories and
 * when it takes its codes from "clientpaths". built() constructs the list, builds it and sorts it,
 * and the tests then look at codes, display lines, searches and files on disk. The fixture's codes
 * and names vectors are the list's storage and outlive a single list, so a second built() starts
 * with what the first one left. An empty or absent "clientpaths" leads to a scan, which pads the
 * codes; listed codes stay unpadded.
 */
#include "clients/client_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "clients/client_file.h"
#include "records/fields.h"
#include "tests/clients/clients_fixture.h"

namespace tq {
namespace {

using test::name35;
using test::write_client;

class ClientListTest : public ::testing::Test {
 protected:
  // Sorting comes after building, so positions used by the tests refer to the sorted list.
  ClientList built() {
    ClientList list(recording, codes, names);
    list.build();
    list.sort();
    return list;
  }
  // Takes just the first count() entries, since the shared vector may still hold entries of an
  // earlier, longer list behind them.
  std::vector<std::string> code_fields(const ClientList& list) {
    return {codes.begin(), codes.begin() + static_cast<long>(list.count())};
  }
  // Tells whether a client file was looked for under a code that is empty or blank, going by the
  // paths the recording file system saw.
  bool probed_empty_code() const {
    for (const auto& path : recording.opened) {
      // The ends_with test must come first: it guarantees that the path is at least as long as the
      // suffix, so the size subtraction cannot wrap around.
      if (path.ends_with(client_file_name("")) &&
          trim(path.substr(0, path.size() - client_file_name("").size())).empty())
        return true;
    }
    return false;
  }

  // The order of these members matters: files needs the path of dir, and recording forwards to
  // files.
  test::TempDir dir;
  LinuxFileSystem files{dir.path()};
  test::RecordingFileSystem recording{files};
  std::vector<std::string> codes, names;
};

TEST_F(ClientListTest, ScanListsClientDirectoriesOnlyAndCleansUpEmptyClientFiles) {
  write_client(dir, "B1", "Beta Company");
  write_client(dir, "a2", "Alpha Company");
  dir.mkdir("nofile");
  // An empty client file does not make a client; the scan deletes it, while the directory without
  // one stays as it is.
  dir.write("zero/CLIENT", {});
  dir.write_text("PLAIN", "a file, not a directory");
  write_client(dir, ".hidden", "Hidden");

  auto list = built();

  EXPECT_TRUE(list.scanned());
  // By raw bytes "B1" would come first, as 'B' is 0x42 and 'a' is 0x61; the sort ignores case.
  EXPECT_EQ(code_fields(list), (std::vector<std::string>{"a2", "B1"}));
  // Scanned lines have two blanks after the asterisk, lines taken from "clientpaths" have one.
  EXPECT_EQ(list.display_lines(), (std::vector<std::string>{"a2 *  " + name35("Alpha Company"),
                                                            "B1 *  " + name35("Beta Company")}));
  EXPECT_FALSE(dir.exists("nofile/client"));  // looking made none
  EXPECT_FALSE(dir.exists("zero/CLIENT"));
  EXPECT_TRUE(dir.exists("clientpaths"));  // left behind empty
  EXPECT_EQ(dir.read_text("clientpaths"), "");
}

TEST_F(ClientListTest, ClientFileHeldElsewhereIsPassedOverAndKept) {
  write_client(dir, "A", "Alpha");
  write_client(dir, "HELD", "Held Co");
  auto held =
      files.open("HELD\\CLIENT.", Access::kReadWrite, Share::kExclusive, Creation::kOpenExisting);

  // The scan must tell a file it cannot open from an empty one, since it deletes empty ones.
  EXPECT_EQ(code_fields(built()), (std::vector<std::string>{"A"}));  // scanned: not listed
  EXPECT_TRUE(dir.exists("HELD/CLIENT"));

  dir.write_text("clientpaths", "A\r\nHELD\r\n");
  auto list = built();  // listed: a blank name, not the record read before it
  ASSERT_EQ(list.count(), 2u);
  // A's record is read just before HELD fails to open, so a reused buffer would show "Alpha" here.
  EXPECT_EQ(list.name_field(1), name35(""));
}

TEST_F(ClientListTest, ScannedCodesArePaddedToTheLongest) {
  write_client(dir, "ABCD", "Four");
  write_client(dir, "Q", "One");
  auto list = built();
  EXPECT_EQ(list.longest_code(), 4u);
  EXPECT_EQ(code_fields(list), (std::vector<std::string>{"ABCD", "Q   "}));
  // "Q" is padded to four characters and followed by " *  ", which puts four blanks before the
  // asterisk.
  EXPECT_EQ(list.display_lines()[1], "Q    *  " + name35("One"));
}

TEST_F(ClientListTest, EmptyClientPathsScansLikeAMissingOne) {
  dir.write_text("clientpaths", "");
  write_client(dir, "A", "Alpha");
  auto list = built();
  EXPECT_TRUE(list.scanned());
  EXPECT_EQ(list.count(), 1u);
}

TEST_F(ClientListTest, NothingToListGivesAnEmptyList) {
  dir.mkdir("nofile");
  auto list = built();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_FALSE(dir.exists("nofile/client"));
}

TEST_F(ClientListTest, ClientPathsLinesGiveTrimmedCodesAndBlankLinesGiveEmptyCodes) {
  write_client(dir, "ZED", "Zed Ltd");
  write_client(dir, "abc", "Abc Inc");
  write_client(dir, "B", "Bee");
  // Covers several line forms at once: blanks around a code, a second asterisk, an empty line, a
  // lone LF and a last line without a line end. The code is what stands before the first asterisk,
  // trimmed.
  dir.write_text("clientpaths", "  ZED  * old text * more\r\n\r\nabc\r\nB*whatever\n  C");

  auto list = built();

  EXPECT_FALSE(list.scanned());
  EXPECT_EQ(code_fields(list), (std::vector<std::string>{"", "abc", "B", "C", "ZED"}));
  // Names come from the client files, not from the text behind the asterisk. Padding to the
  // longest code, here three characters, is applied to the display lines and not to the stored
  // codes.
  EXPECT_EQ(list.display_lines(), (std::vector<std::string>{
                                      "    * " + name35(""),
                                      "abc * " + name35("Abc Inc"),
                                      "B   * " + name35("Bee"),
                                      // no client file for C: blank, not the record read before
                                      "C   * " + name35(""),
                                      "ZED * " + name35("Zed Ltd"),
                                  }));
  EXPECT_FALSE(probed_empty_code());
  EXPECT_FALSE(dir.exists("C"));
  EXPECT_EQ(dir.read_text("clientpaths"), "  ZED  * old text * more\r\n\r\nabc\r\nB*whatever\n  C");
}

TEST_F(ClientListTest, ListedEmptyClientFileGivesZeroBytesAndStays) {
  dir.write("E/CLIENT", {});
  dir.write_text("clientpaths", "E\r\n");
  auto list = built();
  ASSERT_EQ(list.count(), 1u);
  // The name is 35 zero bytes here, whereas a client file that cannot be opened or found with its
  // directory gives 35 blanks.
  EXPECT_EQ(list.name_field(0), std::string(35, '\0'));
  // Only a scan removes empty client files; a listed one is kept.
  EXPECT_TRUE(dir.exists("E/CLIENT"));
}

TEST_F(ClientListTest, ListedFolderWithoutAClientFileReadsAsAnEmptyOneAndGetsNoFile) {
  dir.mkdir("BARE");
  dir.write_text("clientpaths", "BARE\r\n");
  auto list = built();
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list.name_field(0), std::string(35, '\0'));
  EXPECT_FALSE(dir.exists("BARE/client"));
}

TEST_F(ClientListTest, ExactCodeWinsOverAnEarlierCodeContainingIt) {
  dir.write_text("clientpaths", "XBX\r\nB\r\nAB\r\n");
  auto list = built();
  ASSERT_EQ(code_fields(list), (std::vector<std::string>{"AB", "B", "XBX"}));
  struct Case {
    const char* text;
    std::optional<std::size_t> found;
  };
  // "B" is contained in "AB" at position 0, but the exact match at position 1 wins. "X" and "BX"
  // match no code exactly and fall back to the first code containing them, "XBX" at position 2.
  const Case cases[] = {{"B", 1},  {"b", 1},  {" B ", 1},          {"X", 2},
                        {"ab", 0}, {"BX", 2}, {"Q", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(list.search(c.text), c.found) << c.text;
}

TEST_F(ClientListTest, ExactCodeWinsInAScannedListToo) {
  write_client(dir, "AB", "Ab");
  write_client(dir, "B", "Bee");
  auto list = built();
  // The stored code is "B " with a padding blank, so the exact comparison has to disregard
  // padding; otherwise "B" would be found inside "AB" at position 0.
  ASSERT_EQ(code_fields(list), (std::vector<std::string>{"AB", "B "}));
  EXPECT_EQ(list.search("B"), 1u);
}

TEST_F(ClientListTest, TypedClientIsAddedOnlyWhenItsClientFileHoldsSomething) {
  dir.write_text("clientpaths", "A\r\n");
  write_client(dir, "NEW", "New Client");
  dir.mkdir("BARE");
  auto list = built();

  EXPECT_FALSE(list.add_typed_client("NONE"));
  EXPECT_FALSE(list.add_typed_client("BARE"));
  EXPECT_FALSE(dir.exists("BARE/client"));  // looking leaves no file behind
  EXPECT_FALSE(list.add_typed_client(""));
  // Blanks alone name no directory either: the file layer drops them, leaving "\client.".
  EXPECT_FALSE(list.add_typed_client("  "));
  EXPECT_FALSE(dir.exists("client"));
  EXPECT_FALSE(probed_empty_code());
  EXPECT_EQ(list.count(), 1u);

  EXPECT_TRUE(list.add_typed_client("NEW"));
  EXPECT_EQ(list.count(), 2u);
  // An added entry stores its whole line, name included, in the code field. Searching for the bare
  // code must still find it.
  EXPECT_EQ(list.code_field(1), "NEW * " + name35("New Client"));
  EXPECT_EQ(list.display_lines().size(), 2u);
  EXPECT_EQ(list.search("new"), 1u);
  EXPECT_EQ(dir.read_text("clientpaths"), "A\r\nNEW * " + name35("New Client") + "\r\n");
}

TEST_F(ClientListTest, TypedClientIsAppendedAfterALastLineWithoutLineEnd) {
  dir.write_text("clientpaths", "A");
  write_client(dir, "NEW", "New Client");
  auto list = built();
  ASSERT_TRUE(list.add_typed_client("NEW"));
  // The missing line end is supplied before the new line; without it the two codes would run
  // together as "ANEW".
  EXPECT_EQ(dir.read_text("clientpaths"), "A\r\nNEW * " + name35("New Client") + "\r\n");
  EXPECT_EQ(built().count(), 2u);
}

TEST_F(ClientListTest, ListHoldsMoreThan5001Entries) {
  std::string text;
  // The lines are written in descending order, from C15100 down to C10000. The numbers have the
  // same length, so sorting as text also sorts them by value.
  for (int i = 5100; i >= 0; --i) text += "C" + std::to_string(10000 + i) + "\r\n";
  dir.write_text("clientpaths", text);
  auto list = built();
  ASSERT_EQ(list.count(), 5101u);
  EXPECT_EQ(list.code_field(0), "C10000");
  EXPECT_EQ(list.code_field(5100), "C15100");
  EXPECT_EQ(list.display_lines().size(), 5101u);
}

TEST_F(ClientListTest, RewriteAfterScanCarriesTheOldNameFieldOfAnAddedEntry) {
  write_client(dir, "A", "Alpha");
  write_client(dir, "B", "Beta");
  write_client(dir, "C", "Gamma");
  // Fills both "clientpaths" and the shared names vector, whose third entry, "Gamma", matters
  // further down.
  built().save_scanned();
  EXPECT_EQ(dir.read_text("clientpaths"), "A *  " + name35("Alpha") + "\r\nB *  " + name35("Beta") +
                                              "\r\nC *  " + name35("Gamma") + "\r\n");

  // Next call: C has gone, the list is scanned again, and a client deeper down is
  // typed in; it takes position 2, whose name field still holds C's.
  std::filesystem::remove_all(dir.at("C"));
  // Emptying the file is what makes the next build scan again.
  dir.write_text("clientpaths", "");
  write_client(dir, "sub/X", "Deep");
  auto list = built();
  // The scan does not look below the first level, so sub\X is not found by itself.
  ASSERT_EQ(list.count(), 2u);
  ASSERT_TRUE(list.add_typed_client("sub\\X"));
  list.save_scanned();
  // The third line is the added entry's full code field, then the separator, then names[2], which
  // still holds "Gamma". The file is rewritten as a whole, so the line appended by
  // add_typed_client does not appear a second time.
  EXPECT_EQ(dir.read_text("clientpaths"), "A *  " + name35("Alpha") + "\r\nB *  " + name35("Beta") +
                                              "\r\nsub\\X * " + name35("Deep") + " *  " +
                                              name35("Gamma") + "\r\n");
}

}  // namespace
}  // namespace tq
