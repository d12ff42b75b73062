/*
 * Tests a file system that holds changes to one folder, and to extra files named to begin, in an
 * image over the real disk. Writes, renames and removals made through staged show in its own reads
 * and listings while the disk keeps its old contents. The plan gives the outcome as files to write
 * and names to remove, and end drops the image so that reads see the disk again. The tests compare
 * these views: staged, disk and plan.
 */
#include "platform/staged_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"

namespace tq {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

class StagedFileSystemTest : public ::testing::Test {
 protected:
  // The files are laid down through dir before begin, so they are what the image starts from.
  // DEFAULT.I1 lies outside ABC and is staged because it is named here.
  StagedFileSystemTest() {
    dir.mkdir("ABC");
    dir.mkdir("ABC/prior");
    dir.write_text("ABC/GLCOA", "accounts");
    dir.write_text("ABC/EMPLOYEE.FIL", "employees");
    dir.write_text("ABC/note01.txt", "note");
    dir.write_text("DEFAULT.I1", "\"OLD\"\r\n");
    staged.begin("ABC", {"DEFAULT.I1"});
  }

  // Opens exclusively and closes on return, so it also serves as a probe: it fails while another
  // handle holds the file.
  std::string read(const std::string& path) {
    auto file = staged.open(path, Access::kRead, Share::kExclusive, Creation::kOpenExisting);
    Bytes bytes(static_cast<std::size_t>(file->size()));
    file->read(0, bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  // Writes from offset 0 and cuts nothing itself. With kOpenOrCreate the end of a longer file
  // stays; with kCreateOrTruncate the text is the whole contents.
  void write(const std::string& path, const std::string& text, Creation creation) {
    auto file = staged.open(path, Access::kReadWrite, Share::kExclusive, creation);
    file->write(0, bytes_of(text));
  }
  int code_of(auto&& operation) {
    try {
      operation();
    } catch (const Failure& failure) {
      // A refusal because of a holder becomes -70, which keeps it apart from other failures that
      // may carry the same code.
      return failure.held() ? -70 : failure.code();
    }
    return 0;
  }
  std::vector<std::string> listed(const std::string& pattern) {
    std::vector<std::string> names;
    for (const DirEntry& entry : staged.list(pattern)) {
      names.push_back(entry.name + ":" + std::to_string(entry.size));
    }
    return names;
  }
  // The plan as "name=contents" and "-name".
  std::vector<std::string> planned() {
    std::vector<std::string> lines;
    const auto plan = staged.plan();
    // Writes are listed before removals, each group in the plan's own order, so the expected
    // vectors depend on that order too.
    for (const auto& write : plan.writes) {
      lines.push_back(write.path + "=" + std::string(write.bytes->begin(), write.bytes->end()));
    }
    for (const auto& removal : plan.removals) lines.push_back("-" + removal);
    return lines;
  }

  test::TempDir dir;
  LinuxFileSystem real{dir.path()};
  StagedFileSystem staged{real};
};

TEST_F(StagedFileSystemTest, ChangesStayInTheImageUntilThePlanIsCarriedOut) {
  // Six bytes over the eight of "accounts" leave the last two in place: "ROLLEDts", still of size
  // 8.
  write("ABC\\GLCOA.", "ROLLED", Creation::kOpenOrCreate);
  write("ABC\\CHECK.CTL", "reset", Creation::kOpenOrCreate);
  write("DEFAULT.I1", "\"ABC\"\r\n", Creation::kCreateOrTruncate);
  staged.remove("ABC\\NOTE01.TXT");

  EXPECT_EQ(read("abc\\glcoa"), "ROLLEDts");  // a write over part of the file
  EXPECT_EQ(read("ABC\\CHECK.CTL"), "reset");
  EXPECT_EQ(dir.read_text("ABC/GLCOA"), "accounts");
  EXPECT_FALSE(dir.exists("ABC/CHECK.CTL"));
  EXPECT_TRUE(dir.exists("ABC/note01.txt"));
  EXPECT_EQ(dir.read_text("DEFAULT.I1"), "\"OLD\"\r\n");
  EXPECT_FALSE(staged.attributes("ABC\\note01.txt"));
  EXPECT_EQ(staged.attributes("ABC\\GLCOA")->size, 8u);

  EXPECT_EQ(listed("ABC\\*.*"),
            (std::vector<std::string>{"CHECK.CTL:5", "EMPLOYEE.FIL:9", "GLCOA:8", "prior:0"}));
  // The plan uses the disk's spelling for files that were already there: the removal was asked for
  // as NOTE01.TXT but is listed as note01.txt, and GLCOA has lost its trailing period.
  EXPECT_EQ(planned(), (std::vector<std::string>{"ABC\\CHECK.CTL=reset", "ABC\\GLCOA=ROLLEDts",
                                                 "DEFAULT.I1=\"ABC\"\r\n", "-ABC\\note01.txt"}));

  staged.end();  // discarded
  EXPECT_EQ(read("ABC\\GLCOA"), "accounts");
  EXPECT_EQ(code_of([&] { read("ABC\\CHECK.CTL"); }), code::kFileNotFound);
}

// The employee files as the terminated-employee removal replaces them: the old pair
// renamed away, a new pair made and renamed into its place.
TEST_F(StagedFileSystemTest, RenamesMoveContentsAndNamesAsSpelled) {
  write("ABC\\NEWEMP.FIL", "kept", Creation::kCreateOrTruncate);
  staged.rename("ABC\\employee.fil", "ABC\\oldemp.fil");
  staged.rename("ABC\\NEWEMP.fil", "ABC\\employee.fil");
  EXPECT_EQ(read("ABC\\OLDEMP.FIL"), "employees");
  EXPECT_EQ(read("ABC\\EMPLOYEE.FIL"), "kept");
  EXPECT_EQ(code_of([&] { read("ABC\\NEWEMP.FIL"); }), code::kFileNotFound);
  // NEWEMP.FIL was made and renamed away inside the image, so the plan does not mention it.
  // EMPLOYEE.FIL is not listed as a removal either, since the write to employee.fil takes its
  // place.
  EXPECT_EQ(planned(),
            (std::vector<std::string>{"ABC\\employee.fil=kept", "ABC\\oldemp.fil=employees"}));
  EXPECT_EQ(dir.read_text("ABC/EMPLOYEE.FIL"), "employees");
}

TEST_F(StagedFileSystemTest, FailsAsTheFilesThemselvesWould) {
  // Kept open to the end of the test, because the -70 rows depend on this hold.
  auto held_here =
      staged.open("ABC\\GLCOA", Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
  struct Case {
    const char* what;
    // Stored as a callable so that it runs inside code_of in the loop, not while the table is
    // being built.
    std::function<void()> operation;
    int code;  // -70: held
  };
  const Case cases[] = {
      {"open a missing file that must exist", [&] { read("ABC\\missing"); }, code::kFileNotFound},
      {"open a file this image holds", [&] { read("ABC\\GLCOA"); }, -70},
      {"remove a file this image holds", [&] { staged.remove("ABC\\GLCOA"); }, -70},
      {"rename a file this image holds", [&] { staged.rename("ABC\\GLCOA", "ABC\\GLCOA2"); }, -70},
      {"rename onto an existing name",
       [&] { staged.rename("ABC\\note01.txt", "ABC\\EMPLOYEE.FIL"); }, code::kPathFileAccess},
      {"rename a missing file", [&] { staged.rename("ABC\\none", "ABC\\other"); },
       code::kFileNotFound},
      {"remove a missing file", [&] { staged.remove("ABC\\none"); }, code::kFileNotFound},
      {"open a directory for writing", [&] { write("ABC\\prior", "x", Creation::kOpenOrCreate); },
       code::kPathFileAccess},
  };
  for (const Case& c : cases) EXPECT_EQ(code_of(c.operation), c.code) << c.what;

  // Another opener's hold shows through the image too.
  auto elsewhere = real.open("ABC\\EMPLOYEE.FIL", Access::kReadWrite, Share::kExclusive,
                             Creation::kOpenExisting);
  EXPECT_EQ(code_of([&] { read("ABC\\EMPLOYEE.FIL"); }), -70);
  EXPECT_EQ(code_of([&] { staged.remove("ABC\\EMPLOYEE.FIL"); }), -70);
  // Neither the refused operations nor an open without a write counts as a change, so the plan
  // stays empty.
  EXPECT_EQ(planned(), std::vector<std::string>{});
}

// The copy into "prior" and the close's own hidden files go to the disk at once; a
// copy of a changed file carries the image's contents.
TEST_F(StagedFileSystemTest, OtherFoldersAndHiddenNamesAreNotStaged) {
  write("ABC\\CHECK.CTL", "reset", Creation::kOpenOrCreate);
  // CHECK.CTL exists in the image alone at this point, so the copy has to take its source from
  // there; reading the disk would find no file.
  staged.copy("ABC\\CHECK.CTL", "ABC\\prior\\CHECK.CTL");
  staged.copy("ABC\\GLCOA", "ABC\\prior\\GLCOA");
  write("ABC\\.CLOSING", "mark", Creation::kOpenOrCreate);
  EXPECT_EQ(dir.read_text("ABC/prior/CHECK.CTL"), "reset");
  EXPECT_EQ(dir.read_text("ABC/prior/GLCOA"), "accounts");
  EXPECT_EQ(dir.read_text("ABC/.CLOSING"), "mark");
  // Neither the copies in "prior" nor the name with a leading period may appear here, as they are
  // on the disk already.
  EXPECT_EQ(planned(), std::vector<std::string>{"ABC\\CHECK.CTL=reset"});
}

}  // namespace
}  // namespace tq
