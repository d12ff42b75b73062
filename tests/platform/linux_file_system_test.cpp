/*
 * Runs LinuxFileSystem against a real temporary directory: Windows-style names on a case-sensitive
 * disk, creation modes, locks between openers, copies, renames, listings, links and failure codes.
 * Most tests lay out files through TempDir, act through fs with backslashed names in mixed case,
 * and look at the disk through TempDir again, so that name matching is not checked by itself. A
 * lock lasts as long as its File object, so handles are reset or scoped before a step that needs
 * the file free.
 */
#include "platform/linux/linux_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/failure.h"
#include "tests/support/name_rule_cases.h"
#include "tests/support/temp_dir.h"

namespace tq {
namespace {

using Bytes = std::vector<std::uint8_t>;

class LinuxFileSystemTest : public ::testing::Test {
 protected:
  // Returns 0 for success, so a test that expects a code also fails when the operation goes
  // through. Exceptions other than Failure are not caught.
  int code_of(auto&& operation) {
    try {
      operation();
    } catch (const Failure& failure) {
      return failure.code();
    }
    return 0;
  }

  // Whether the operation failed because another opener holds the file.
  bool held(auto&& operation) {
    try {
      operation();
    } catch (const Failure& failure) {
      return failure.held();
    }
    return false;
  }

  // The File returned holds the lock. A caller that drops the result releases the file at once,
  // while one that keeps it shuts other openers out until reset or the end of the scope.
  std::unique_ptr<File> open_exclusive(const std::string& name) {
    return fs.open(name, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
  }

  // Sizes the buffer from the file first, so the one read from offset 0 covers the whole contents;
  // an empty file gives an empty vector.
  Bytes read_all(File& file) {
    Bytes bytes(file.size());
    file.read(0, bytes);
    return bytes;
  }

  test::TempDir dir;
  LinuxFileSystem fs{dir.path()};
};

TEST_F(LinuxFileSystemTest, NamesResolveAsWindowsWouldFindThem) {
  dir.mkdir("ABC");
  dir.write_text("ABC/GLCOA", "");
  dir.write_text("ABC/GLTRAN.CTL", "");
  dir.write_text("ABC/PAYEE.fil", "");
  dir.mkdir("A");
  dir.write_text("A/CLIENT", "");
  struct Case {
    const char* name;
    std::string resolved;
  };
  // Blanks and periods at the end of a component are dropped, so "A. " becomes "A" and "CLIENT. ."
  // becomes "CLIENT". Empty and "." components are skipped. What is not found on disk keeps its
  // spelling, as with "xyz", which does not exist here.
  const Case cases[] = {
      {"ABC\\GLCOA.", dir.at("ABC/GLCOA")},  // trailing period: no extension
      {"abc\\glcoa", dir.at("ABC/GLCOA")},   // letter case ignored
      {"ABC\\gltran.ctl", dir.at("ABC/GLTRAN.CTL")},
      {"ABC\\PAYEE.FIL", dir.at("ABC/PAYEE.fil")},
      {"A   \\CLIENT.", dir.at("A/CLIENT")},  // blank-padded client code
      {"A. \\CLIENT. .", dir.at("A/CLIENT")},
      {"ABC/GLCOA", dir.at("ABC/GLCOA")},
      {"ABC\\\\.\\GLCOA", dir.at("ABC/GLCOA")},
      {"ABC\\NEW.File", dir.at("ABC/NEW.File")},  // new names keep their spelling
      {"xyz\\New", dir.at("xyz/New")},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.resolve(c.name), c.resolved) << c.name;
  // The base directory is already in this name, so it must not be put in front a second time; the
  // two kinds of separator may be mixed.
  EXPECT_EQ(fs.resolve(dir.path() + "\\abc\\GLCOA."), dir.at("ABC/GLCOA"));  // absolute
}

// The cases the Win32 layer is held to under Wine as well.
TEST_F(LinuxFileSystemTest, FindsAndListsNamesAsTheWin32LayerDoes) {
  for (const auto& file : test::name_rules::kFiles) dir.write_text(file.path, file.contents);
  for (const auto& c : test::name_rules::kOpened) {
    // An empty optional means that the open failed, which keeps a missing file apart from an
    // existing one with no contents. A null c.contents in the table stands for that failure.
    std::optional<std::string> found;
    try {
      auto file = fs.open(c.name, Access::kRead, Share::kShared, Creation::kOpenExisting);
      const Bytes bytes = read_all(*file);
      found.emplace(bytes.begin(), bytes.end());
    } catch (const Failure&) {
    }
    EXPECT_EQ(found, c.contents ? std::optional<std::string>(c.contents) : std::nullopt) << c.name;
  }
  for (const auto& c : test::name_rules::kListed) {
    std::string names;
    // A blank follows each name, the last one too, so a non-empty expected string in the table has
    // to end with a blank.
    for (const auto& entry : fs.list(c.pattern)) names += entry.name + " ";
    EXPECT_EQ(names, c.names) << c.pattern;
  }
}

TEST_F(LinuxFileSystemTest, AnExactSpellingIsPreferred) {
  dir.write_text("Data", "upper");
  dir.write_text("data", "lower");
  EXPECT_EQ(fs.resolve("data"), dir.at("data"));
  EXPECT_EQ(fs.resolve("Data"), dir.at("Data"));
  EXPECT_EQ(fs.resolve("DATA"), dir.at("Data"));  // of several, the first in listing order
  // Capitals come first in listing order, in a directory component too.
  dir.write_text("Notes", "");
  dir.write_text("NOTES", "");
  dir.mkdir("Sub");
  dir.mkdir("SUB");
  dir.write_text("SUB/Client", "");
  EXPECT_EQ(fs.resolve("notes"), dir.at("NOTES"));
  EXPECT_EQ(fs.resolve("sub\\client."), dir.at("SUB/Client"));
  // "Sub" matches exactly and is taken, although the file lies in "SUB". The search does not go
  // back to try the other folder, so "client" counts as a new name: it keeps its case and loses
  // the period.
  EXPECT_EQ(fs.resolve("Sub\\client."), dir.at("Sub/client"));
}

TEST_F(LinuxFileSystemTest, OpensUnderAnotherCaseAndCreatesAsWritten) {
  dir.mkdir("ABC");
  dir.write_text("ABC/GLCOA", "abc");
  auto file = fs.open("abc\\GlCoa.", Access::kRead, Share::kShared, Creation::kOpenExisting);
  EXPECT_EQ(read_all(*file), (Bytes{'a', 'b', 'c'}));
  file.reset();
  // The folder is found as the existing "ABC" despite the spelling "Abc", while the new file name
  // is stored just as written. Only the part that does not exist yet takes its case from the
  // caller.
  auto created = open_exclusive("Abc\\Note01.Txt");
  created->write(0, Bytes{'x'});
  created.reset();
  EXPECT_EQ(dir.read_text("ABC/Note01.Txt"), "x");
}

TEST_F(LinuxFileSystemTest, CreationModes) {
  dir.write_text("F", "hello");
  EXPECT_EQ(
      code_of([&] { fs.open("missing", Access::kRead, Share::kShared, Creation::kOpenExisting); }),
      code::kFileNotFound);
  // The refused open must not leave an empty file behind.
  EXPECT_FALSE(dir.exists("missing"));
  {
    auto file = fs.open("F", Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
    EXPECT_EQ(file->size(), 5u);
  }
  {
    auto file = fs.open("F", Access::kWrite, Share::kExclusive, Creation::kAppend);
    // Under kAppend offset 0 does not mean the start of the file: the byte lands after the five
    // already there, giving "hello!" and not "!ello".
    file->write(0, Bytes{'!'});
  }
  EXPECT_EQ(dir.read_text("F"), "hello!");
  {
    auto file = fs.open("f", Access::kWrite, Share::kExclusive, Creation::kCreateOrTruncate);
    EXPECT_EQ(file->size(), 0u);
  }
  EXPECT_EQ(dir.read_text("F"), "");
  auto fresh = open_exclusive("G");
  // The file is on disk as soon as it is opened, before any write and while the handle is still
  // open.
  EXPECT_TRUE(dir.exists("G"));
}

TEST_F(LinuxFileSystemTest, ReadingPastTheEndGivesZeroBytes) {
  dir.write_text("F", "abc");
  auto file = open_exclusive("F");
  // Filled with 0xEE so that zeros can come only from the read. From offset 1 of a three-byte file
  // two bytes are real; the other four are set to zero and left out of the returned count.
  Bytes out(6, 0xEE);
  EXPECT_EQ(file->read(1, out), 2u);
  EXPECT_EQ(out, (Bytes{'b', 'c', 0, 0, 0, 0}));
  Bytes beyond(3, 0xEE);
  EXPECT_EQ(file->read(100, beyond), 0u);
  EXPECT_EQ(beyond, Bytes(3, 0));
}

TEST_F(LinuxFileSystemTest, WritingPastTheEndExtendsTheFile) {
  auto file = open_exclusive("F");
  // Two bytes at offset 4 of an empty file make a size of 4 + 2 = 6, and the four bytes skipped
  // read as zero.
  file->write(4, Bytes{'x', 'y'});
  EXPECT_EQ(file->size(), 6u);
  EXPECT_EQ(read_all(*file), (Bytes{0, 0, 0, 0, 'x', 'y'}));
  file->truncate(5);
  EXPECT_EQ(file->size(), 5u);
}

TEST_F(LinuxFileSystemTest, TheOpenModeLimitsWhatAFileAllows) {
  dir.write_text("F", "abc");
  auto reader = fs.open("F", Access::kRead, Share::kShared, Creation::kOpenExisting);
  EXPECT_EQ(code_of([&] { reader->write(0, Bytes{'x'}); }), code::kBadFileMode);
  EXPECT_EQ(code_of([&] { reader->truncate(0); }), code::kBadFileMode);
  // The shared reader has to go first, since it would keep out the exclusive open that follows.
  reader.reset();
  auto writer = fs.open("F", Access::kWrite, Share::kExclusive, Creation::kOpenExisting);
  Bytes out(1);
  EXPECT_EQ(code_of([&] { writer->read(0, out); }), code::kBadFileMode);
}

TEST_F(LinuxFileSystemTest, AnExclusiveOpenLocksOutEveryOtherOpener) {
  auto holder = open_exclusive("ABC.DAT");
  // Willingness to share does not help the second opener: the holder's exclusive mode decides.
  for (auto share : {Share::kExclusive, Share::kShared}) {
    EXPECT_EQ(code_of([&] { fs.open("abc.dat", Access::kRead, share, Creation::kOpenExisting); }),
              code::kPermissionDenied);
  }
  holder.reset();
  EXPECT_NO_THROW(open_exclusive("abc.dat"));
}

TEST_F(LinuxFileSystemTest, SharedOpenersKeepOutAnExclusiveOne) {
  auto reader = fs.open("F", Access::kRead, Share::kShared, Creation::kOpenOrCreate);
  // This second reader is dropped at the end of the statement, so the refusal below comes from the
  // first one alone.
  EXPECT_NO_THROW(fs.open("F", Access::kRead, Share::kShared, Creation::kOpenExisting));
  EXPECT_EQ(code_of([&] { open_exclusive("F"); }), code::kPermissionDenied);
}

TEST_F(LinuxFileSystemTest, ALockedFileIsNeverCutByAnotherOpener) {
  dir.write_text("F", "keep");
  auto holder = open_exclusive("F");
  // The lock has to be won before the file is cut. Truncating as part of the open call, as O_TRUNC
  // does, would empty the file before the refusal.
  EXPECT_EQ(code_of([&] {
              fs.open("F", Access::kWrite, Share::kExclusive, Creation::kCreateOrTruncate);
            }),
            code::kPermissionDenied);
  EXPECT_EQ(dir.read_text("F"), "keep");
}

TEST_F(LinuxFileSystemTest, AHeldFileCannotBeDeletedRenamedOrCopied) {
  dir.write_text("HELD", "data");
  dir.write_text("OTHER", "other");
  auto holder = open_exclusive("held");
  // Linux itself lets a locked file be unlinked or renamed, so these refusals depend on the file
  // system looking for a holder first. A copy is refused whether the held file is its source or
  // its target.
  EXPECT_EQ(code_of([&] { fs.remove("HELD"); }), code::kPermissionDenied);
  EXPECT_EQ(code_of([&] { fs.rename("HELD", "MOVED"); }), code::kPermissionDenied);
  EXPECT_EQ(code_of([&] { fs.copy("HELD", "COPY"); }), code::kPermissionDenied);
  EXPECT_EQ(code_of([&] { fs.copy("OTHER", "held"); }), code::kPermissionDenied);
  // Each refusal says the file is held elsewhere, so the close waits for it.
  EXPECT_TRUE(held([&] { open_exclusive("held"); }));
  EXPECT_TRUE(held([&] { fs.remove("HELD"); }));
  EXPECT_TRUE(held([&] { fs.copy("OTHER", "held"); }));
  EXPECT_TRUE(dir.exists("HELD"));
  EXPECT_FALSE(dir.exists("MOVED"));
  EXPECT_FALSE(dir.exists("COPY"));
  EXPECT_EQ(dir.read_text("HELD"), "data");
  holder.reset();
  EXPECT_NO_THROW(fs.remove("held"));
  EXPECT_FALSE(dir.exists("HELD"));
}

TEST_F(LinuxFileSystemTest, AFileOpenForReadingCanBeCopied) {
  dir.write_text("SRC", "data");
  auto reader = fs.open("SRC", Access::kRead, Share::kShared, Creation::kOpenExisting);
  // A shared reader does not stop the copy, unlike the exclusive holder in the test above, because
  // copying needs no more than to read the source.
  fs.copy("src", "DST");
  EXPECT_EQ(dir.read_text("DST"), "data");
}

TEST_F(LinuxFileSystemTest, CopyReplacesTheTarget) {
  dir.mkdir("ABC/PRIOR");
  dir.write_text("ABC/GLCOA", "new contents");
  // The old contents are longer on purpose: 29 characters against 12. Writing over them without
  // cutting the file would leave a tail that the comparison catches.
  dir.write_text("ABC/PRIOR/GLCOA", "old contents that were longer");
  fs.copy("ABC\\GLCOA.", "abc\\prior\\glcoa.");
  EXPECT_EQ(dir.read_text("ABC/PRIOR/GLCOA"), "new contents");
  fs.copy("ABC\\GLCOA.", "ABC\\GLCOA03");
  EXPECT_EQ(dir.read_text("ABC/GLCOA03"), "new contents");
  // Nothing left beside a replaced target or a new one.
  EXPECT_EQ(fs.list("ABC\\PRIOR\\*.*").size(), 1u);
  EXPECT_EQ(fs.list("ABC\\*.*").size(), 3u);  // GLCOA, GLCOA03 and PRIOR
}

TEST_F(LinuxFileSystemTest, Renames) {
  dir.write_text("A", "a");
  dir.write_text("B", "b");
  // A plain POSIX rename would silently replace "B", so the existing target has to be noticed
  // beforehand, and under any letter case.
  EXPECT_EQ(code_of([&] { fs.rename("a", "b"); }), code::kPathFileAccess);  // target exists
  EXPECT_EQ(dir.read_text("B"), "b");
  fs.rename("a", "C.NEW");
  EXPECT_EQ(dir.read_text("C.NEW"), "a");
  // The target name finds the source file itself here. The check for an existing target must let
  // that pass, or a change of case alone would be refused.
  fs.rename("c.new", "C.New");  // only the letter case changes
  EXPECT_EQ(dir.read_text("C.New"), "a");
  EXPECT_FALSE(dir.exists("C.NEW"));
  EXPECT_EQ(code_of([&] { fs.rename("missing", "D"); }), code::kFileNotFound);
  EXPECT_EQ(code_of([&] { fs.rename("B", "nodir\\B"); }), code::kPathNotFound);
}

TEST_F(LinuxFileSystemTest, FailuresCarryTheirCodes) {
  dir.write_text("FILE", "x");
  // The two codes tell which part of the name is missing: kFileNotFound when the folder is there
  // but the last component is not, kPathNotFound when the folder itself cannot be found. A copy
  // reports a missing source by the first and a missing target folder by the second.
  EXPECT_EQ(code_of([&] { fs.remove("missing"); }), code::kFileNotFound);
  EXPECT_EQ(code_of([&] { fs.remove("nodir\\x"); }), code::kPathNotFound);
  EXPECT_EQ(code_of([&] {
              fs.open("nodir\\x", Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
            }),
            code::kPathNotFound);
  EXPECT_EQ(
      code_of([&] { fs.open("FILE\\x", Access::kRead, Share::kShared, Creation::kOpenExisting); }),
      code::kPathNotFound);  // a file where a directory should be
  EXPECT_EQ(code_of([&] { fs.copy("missing", "x"); }), code::kFileNotFound);
  EXPECT_EQ(code_of([&] { fs.copy("FILE", "nodir\\x"); }), code::kPathNotFound);
  dir.mkdir("SUB");
  EXPECT_EQ(code_of([&] { open_exclusive("SUB"); }), code::kPathFileAccess);
  EXPECT_EQ(code_of([&] { fs.make_directory("sub"); }), code::kPathFileAccess);
  EXPECT_EQ(code_of([&] { fs.make_directory("nodir\\sub"); }), code::kPathNotFound);
}

TEST_F(LinuxFileSystemTest, ReadOnlyPlacesAreRefusedWithTheLockCode) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  dir.mkdir("RO");
  ::chmod(dir.at("RO").c_str(), 0555);
  // Mode 0555 lets the folder be entered and listed but not added to, so creating the file fails
  // with the same code as a lock. The mode is restored afterwards so that the folder can be
  // changed again.
  EXPECT_EQ(code_of([&] { open_exclusive("RO\\F"); }), code::kPermissionDenied);
  ::chmod(dir.at("RO").c_str(), 0755);
}

TEST_F(LinuxFileSystemTest, MakesDirectories) {
  // The separator at the end is ignored. The second call goes into the same folder under another
  // case, and the new name "Prior" keeps its spelling.
  fs.make_directory("ABC\\");
  fs.make_directory("abc\\Prior");
  EXPECT_TRUE(dir.exists("ABC/Prior"));
  const auto attributes = fs.attributes("ABC\\PRIOR");
  ASSERT_TRUE(attributes.has_value());
  EXPECT_TRUE(attributes->directory);
}

TEST_F(LinuxFileSystemTest, ListsMatchingEntriesWithTheirAttributes) {
  dir.mkdir("ABC/SUB");
  dir.write_text("ABC/note1.txt", "12345");
  dir.write_text("ABC/NOTE2", "");
  dir.write_text("ABC/GLCOA", "");
  dir.write_text("ABC/.hidden", "");
  auto names = [](const std::vector<DirEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& e : entries) result.push_back(e.name);
    return result;
  };
  using Names = std::vector<std::string>;
  // "*.*" also takes names with no period, as on Windows, and "." and ".." are left out. The order
  // ignores case: "note1.txt" comes before "NOTE2" because '1' sorts before '2', where plain byte
  // order would put the capitals first.
  EXPECT_EQ(names(fs.list("abc\\*.*")), (Names{".hidden", "GLCOA", "note1.txt", "NOTE2", "SUB"}));
  EXPECT_EQ(names(fs.list("ABC\\NOTE*.*")), (Names{"note1.txt", "NOTE2"}));
  EXPECT_EQ(names(fs.list("ABC\\note?.TXT")), (Names{"note1.txt"}));
  EXPECT_EQ(names(fs.list("ABC\\gl*")), (Names{"GLCOA"}));
  EXPECT_EQ(names(fs.list("ABC\\glcoa.")), (Names{"GLCOA"}));
  EXPECT_TRUE(fs.list("ABC\\x*").empty());
  // A folder that does not exist gives an empty list, not a failure, just as a pattern with no
  // match does.
  EXPECT_TRUE(fs.list("MISSING\\*.*").empty());

  const auto all = fs.list("ABC\\*");
  const auto find = [&](const std::string& name) {
    return *std::find_if(all.begin(), all.end(), [&](const DirEntry& e) { return e.name == name; });
  };
  EXPECT_TRUE(find("SUB").directory);
  EXPECT_FALSE(find("note1.txt").directory);
  EXPECT_EQ(find("note1.txt").size, 5u);
  EXPECT_TRUE(find(".hidden").hidden);
  EXPECT_FALSE(find("GLCOA").hidden);
  EXPECT_FALSE(find("GLCOA").system);
}

TEST_F(LinuxFileSystemTest, ListsTheBaseDirectory) {
  dir.write_text("clientpaths", "");
  dir.mkdir("DEMO");
  // A pattern with no folder part is looked up in the base directory itself.
  ASSERT_EQ(fs.list("*.*").size(), 2u);
}

TEST_F(LinuxFileSystemTest, AttributesOfAPath) {
  dir.write_text("ABC/GLCOA", "123");
  dir.write_text("ABC/.x", "");
  const auto file = fs.attributes("abc\\glcoa.");
  ASSERT_TRUE(file.has_value());
  EXPECT_FALSE(file->directory);
  EXPECT_EQ(file->size, 3u);
  EXPECT_TRUE(fs.attributes("ABC\\.X")->hidden);
  // Neither a missing file nor a missing folder throws here; both give an empty optional, unlike
  // remove, which reports them by different codes.
  EXPECT_FALSE(fs.attributes("ABC\\missing").has_value());
  EXPECT_FALSE(fs.attributes("nodir\\missing").has_value());
}

TEST_F(LinuxFileSystemTest, LinksAreToldApartFromWhatTheyLeadTo) {
  dir.mkdir("OTHER");
  dir.mkdir("ABC");
  // Made with symlink directly, so the links do not depend on the code under test. One leads to a
  // folder, the other to a name that does not exist.
  ASSERT_EQ(::symlink(dir.at("OTHER").c_str(), dir.at("ABC/prior").c_str()), 0);
  ASSERT_EQ(::symlink(dir.at("GONE").c_str(), dir.at("ABC/lost").c_str()), 0);
  const auto link = fs.attributes("ABC\\PRIOR");
  ASSERT_TRUE(link.has_value());
  // The two flags answer different questions: directory describes what the link leads to, link
  // describes the name itself, so both can be true.
  EXPECT_TRUE(link->directory);
  EXPECT_TRUE(link->link);
  EXPECT_FALSE(fs.attributes("OTHER")->link);
  // A link to nothing is still there, as a link.
  const auto lost = fs.attributes("abc\\lost");
  // Following this link fails, so its presence has to be learned from the link itself, as lstat
  // does and stat does not.
  ASSERT_TRUE(lost.has_value());
  EXPECT_TRUE(lost->link);
  EXPECT_FALSE(lost->directory);
  // The listing passes over the link to nothing; every name of the folder has it.
  EXPECT_EQ(fs.list("ABC\\*").size(), 1u);
  const auto names = fs.every_name("abc\\");
  // Asserted before the indexing below, which also relies on the names coming sorted: "lost"
  // before "prior".
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].entry.name, "lost");
  EXPECT_TRUE(names[0].link);
  EXPECT_TRUE(names[0].leads_nowhere);
  EXPECT_EQ(names[1].entry.name, "prior");
  EXPECT_TRUE(names[1].link);
  EXPECT_TRUE(names[1].entry.directory);
  EXPECT_FALSE(names[1].leads_nowhere);
}

// Writability is only looked at: what is not a file there, and a file another
// opener holds, is left to the operation that meets it.
TEST_F(LinuxFileSystemTest, WritableLooksWithoutChangingAnything) {
  dir.write_text("ABC/GLCOA", "123");
  dir.mkdir("ABC/SUB");
  struct stat before {};
  ASSERT_EQ(::stat(dir.at("ABC/GLCOA").c_str(), &before), 0);
  EXPECT_TRUE(fs.writable("abc\\glcoa."));
  EXPECT_TRUE(fs.writable("ABC\\missing"));
  EXPECT_FALSE(dir.exists("ABC/missing"));
  EXPECT_TRUE(fs.writable("nodir\\missing"));
  EXPECT_TRUE(fs.writable("ABC\\SUB"));
  {
    auto held = open_exclusive("ABC\\GLCOA");
    EXPECT_TRUE(fs.writable("ABC\\GLCOA"));
  }
  struct stat after {};
  ASSERT_EQ(::stat(dir.at("ABC/GLCOA").c_str(), &after), 0);
  // Looking must not write to the file: a changed modification time or size would give it away.
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_size, 3);
}

TEST_F(LinuxFileSystemTest, ReadOnlyFilesAreNotWritable) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  dir.write_text("ABC/GLCOA", "123");
  ::chmod(dir.at("ABC/GLCOA").c_str(), 0444);
  EXPECT_FALSE(fs.writable("ABC\\GLCOA"));
  ::chmod(dir.at("ABC/GLCOA").c_str(), 0644);
}

// A replacement keeps the new file's contents under the name as written, whatever
// the spelling of the file it replaces; syncs of files, folders and the current
// folder succeed and change nothing.
TEST_F(LinuxFileSystemTest, ReplaceTakesThePlaceOfAnyCaseAndSyncsChangeNothing) {
  struct Case {
    const char* existing;  // "" for none
    const char* target;
    const char* left;  // the name on disk afterwards
  };
  // In the second row the old file differs from the target in case only. Renaming onto the name as
  // written would leave both spellings side by side on this disk, so the old one has to be removed
  // as well.
  const Case cases[] = {
      {"EMPLOYEE.FIL", "ABC\\EMPLOYEE.FIL", "EMPLOYEE.FIL"},
      {"EMPLOYEE.FIL", "ABC\\employee.fil", "employee.fil"},
      {"", "ABC\\oldemp.fil", "oldemp.fil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    test::TempDir fresh;
    LinuxFileSystem files(fresh.path());
    fresh.mkdir("ABC");
    if (*c.existing != '\0') fresh.write_text(std::string("ABC/") + c.existing, "old");
    fresh.write_text("ABC/.NEW.tqnew", "new");
    files.replace("ABC\\.NEW.tqnew", c.target);
    EXPECT_FALSE(fresh.exists("ABC/.NEW.tqnew"));
    EXPECT_EQ(fresh.read_text(std::string("ABC/") + c.left), "new");
    // Where both spellings are equal, the existing name now belongs to the new file, so its
    // absence is checked only when they differ.
    if (*c.existing != '\0' && std::string(c.existing) != c.left) {
      EXPECT_FALSE(fresh.exists(std::string("ABC/") + c.existing));
    }
    files.sync_path(std::string("ABC\\") + c.left);
    files.sync_path("ABC");
    files.sync_path("");
    EXPECT_EQ(fresh.read_text(std::string("ABC/") + c.left), "new");
  }
  // This uses the fixture's fs, whose directory has no "ABC", so the folder is what is missing and
  // the code is kPathNotFound.
  EXPECT_EQ(code_of([&] { fs.replace("ABC\\missing", "ABC\\GLCOA"); }), code::kPathNotFound);
  EXPECT_EQ(code_of([&] { fs.sync_path("nowhere"); }), code::kFileNotFound);
}

}  // namespace
}  // namespace tq
