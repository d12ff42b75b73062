// Checks of what only the real system shows, run under Windows (or Wine): the
// Win32 file layer's codes, share modes, creation modes, names and listings, a
// sharing violation between two processes, read-only files and links, replacing
// and syncing, and the operator probe's state encoding.
// Prints one line per failed check and "N passed, N failed"; exits 1 on a failure.
//
//   win32_checks.exe                 the file layer and the probe
//   win32_checks.exe library         tqmclose.dll beside it: exports and resources,
//                                    and the version resources of it and tqhost.exe
//   win32_checks.exe open PATH       (child) opens PATH exclusively; exits with the code
//   win32_checks.exe hold PATH TITLE [MS]
//                                    holds PATH exclusively until MS milliseconds
//                                    (500 unless given) after a window titled TITLE
//                                    has appeared

#include "platform/win32/windows_api.h"

#include <winver.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/failure.h"
#include "platform/win32/operator_probe.h"
#include "platform/win32/win32_file_system.h"
#include "tests/support/name_rule_cases.h"
#include "tq_version.h"

namespace {

using namespace tq;

// Counts the outcomes and prints failures as they happen. A failed check does not stop the run, so
// one run reports all the mismatches it reaches.
class Checks {
 public:
  void expect(bool ok, const std::string& what) {
    if (ok) {
      ++passed_;
    } else {
      ++failed_;
      std::printf("FAILED: %s\n", what.c_str());
    }
  }
  // held: whether a 70 must say the file is held elsewhere (a lock worth waiting
  // for) rather than refused.
  void expect_code(int expected, const std::function<void()>& operation, const std::string& what,
                   bool held = false) {
    // Code 0 stands for an operation that threw no Failure, so callers pass 0 to demand success.
    // An exception of another type is not caught here: it ends the run in main.
    int got = 0;
    bool got_held = false;
    try {
      operation();
    } catch (const Failure& failure) {
      got = failure.code();
      got_held = failure.held();
    }
    // Both parts must agree. A 70 that is held where a refusal was expected fails just as a wrong
    // code does, since the default for held is false.
    expect(got == expected && got_held == held,
           fmt::format("{}: code {}{} (expected {}{})", what, got, got_held ? " held" : "",
                       expected, held ? " held" : ""));
  }
  // The result is meant as the exit status of the process: 0 only when no check failed.
  int finish() const {
    std::printf("win32_checks: %d passed, %d failed\n", passed_, failed_);
    return failed_ == 0 ? 0 : 1;
  }

 private:
  int passed_ = 0;
  int failed_ = 0;
};

// A new directory under the system's temporary directory.
std::string make_work_directory() {
  // GetTempPath ends its result with a backslash, which is why the format string puts none between
  // the base and the name.
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  // CreateDirectory fails on a name that exists, so the directory returned is new and empty. The
  // attempt number changes the name even when the tick count has not moved on.
  for (unsigned attempt = 0;; ++attempt) {
    std::string directory =
        fmt::format("{}tqchecks-{}-{}-{}", base, GetCurrentProcessId(), GetTickCount(), attempt);
    if (CreateDirectoryA(directory.c_str(), nullptr)) return directory;
  }
}

// Works depth first, because RemoveDirectory takes only an empty directory. Results are not
// checked: what cannot be deleted is left behind without failing the run.
void remove_tree(const std::string& directory) {
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = directory + "\\" + name;
      // DeleteFile refuses a read-only file, and check_sync leaves one behind, so the attributes
      // are reset before deleting.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        remove_tree(path);
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    // The search keeps a handle on the directory; it has to be closed before the directory itself
    // can go.
    FindClose(search);
  }
  RemoveDirectoryA(directory.c_str());
}

// The file is closed when the function returns. The checks count on that: an exclusive handle left
// open would turn their next open of the same path into a 70.
void write_file(Win32FileSystem& files, const std::string& path, const std::string& bytes) {
  auto file = files.open(path, Access::kWrite, Share::kExclusive, Creation::kCreateOrTruncate);
  file->write(0, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Opens shared, so it can run beside other shared readers, but it throws a Failure while somebody
// holds the file exclusively.
std::string read_file(Win32FileSystem& files, const std::string& path) {
  auto file = files.open(path, Access::kRead, Share::kShared, Creation::kOpenExisting);
  std::string bytes(static_cast<std::size_t>(file->size()), '\0');
  file->read(0, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()});
  return bytes;
}

// Runs this program again with the arguments; its exit code.
DWORD run_child(const std::string& arguments) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  // The program's own path is quoted because it may contain blanks; callers quote the paths in
  // their arguments for the same reason.
  std::string command = fmt::format("\"{}\" {}", self, arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    // No check expects this value, so a child that could not be started shows up as a failed check
    // and not as a result.
    return 0xFFFF;
  }
  // The wait is bounded at 30 seconds. For a child still running after that, GetExitCodeProcess
  // gives STILL_ACTIVE (259), which is neither the 0 nor the 70 that the callers compare with.
  WaitForSingleObject(process.hProcess, 30000);
  DWORD code = 0xFFFF;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// Four system errors share code 70, and only the held flag separates them: a sharing or lock
// violation may pass with time, while denied access or a write-protected disk will not.
void check_error_codes(Checks& checks) {
  const struct {
    unsigned long error;
    int code;
    bool held;
  } cases[] = {
      {ERROR_SHARING_VIOLATION, 70, true}, {ERROR_LOCK_VIOLATION, 70, true},
      {ERROR_ACCESS_DENIED, 70, false},    {ERROR_WRITE_PROTECT, 70, false},
      {ERROR_FILE_NOT_FOUND, 53, false},   {ERROR_PATH_NOT_FOUND, 76, false},
      {ERROR_DISK_FULL, 61, false},        {ERROR_HANDLE_DISK_FULL, 61, false},
      {ERROR_ALREADY_EXISTS, 75, false},   {ERROR_INVALID_NAME, 75, false},
  };
  for (const auto& c : cases) {
    const Failure failure = failure_for_system_error(c.error);
    checks.expect(
        failure.code() == c.code && failure.held() == c.held,
        fmt::format("system error {} gives {}{}", c.error, c.code, c.held ? " held" : ""));
  }
}

// The blocks work on one file, GLCOA, and each builds on the contents the one before left. Their
// order matters: the name checks, for instance, expect the 4 bytes that the truncation leaves.
void check_opening(Checks& checks, Win32FileSystem& files, const std::string& dir) {
  checks.expect_code(
      53,
      [&] {
        files.open(dir + "\\missing", Access::kRead, Share::kShared, Creation::kOpenExisting);
      },
      "opening a missing file");
  checks.expect_code(
      76,
      [&] {
        files.open(dir + "\\nodir\\file", Access::kRead, Share::kShared, Creation::kOpenExisting);
      },
      "opening in a missing directory");
  // The mode that creates a missing file does not create the directories above it, so the code is
  // 76 here too and not 0.
  checks.expect_code(
      76,
      [&] {
        files.open(dir + "\\nodir\\file", Access::kReadWrite, Share::kExclusive,
                   Creation::kOpenOrCreate);
      },
      "creating in a missing directory");

  // Created empty when missing; writing past the end extends; reading past it
  // gives zero bytes.
  const std::string records = dir + "\\GLCOA";
  {
    // The inner block ends the exclusive hold before read_file opens the same file again below.
    auto file = files.open(records, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
    checks.expect(file->size() == 0, "a missing file is created empty");
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    // Three bytes at offset 10 of an empty file make 13; bytes 0 to 9 are the gap.
    file->write(10, abc);
    checks.expect(file->size() == 13, "a write past the end extends the file");
    std::uint8_t out[20];
    // The buffer starts out as 0xEE, so that zeros found in it later must have been put there by
    // the read.
    std::fill(std::begin(out), std::end(out), 0xEE);
    // From offset 8 the file has 5 bytes left: two zeros of the gap, then a, b and c at out[2] to
    // out[4]. The count says 5, yet out[5] to out[19] must be zero as well.
    const std::size_t got = file->read(8, out);
    checks.expect(got == 5 && out[0] == 0 && out[2] == 'a' && out[5] == 0 && out[19] == 0,
                  "a read past the end fills zero bytes");
    file->truncate(4);
    checks.expect(file->size() == 4, "truncate cuts the file");
  }
  // The library's names: a trailing period names the file without extension.
  checks.expect(read_file(files, dir + "\\glcoa.").size() == 4, "\"glcoa.\" names GLCOA");
  // A directory component padded with blanks (a padded client code) names the
  // directory without them, as on Linux.
  checks.expect(read_file(files, dir + "   \\glcoa.").size() == 4,
                "a blank-padded directory component names the directory");

  // Ten bytes are written first so there is something to cut. The open alone must cut them;
  // nothing is written through it.
  write_file(files, records, "0123456789");
  { files.open(records, Access::kWrite, Share::kExclusive, Creation::kCreateOrTruncate); }
  checks.expect(read_file(files, records).empty(), "create-or-truncate cuts an existing file");

  {
    // The file is empty at this point. Both writes name offset 0, so a layer that obeyed the
    // offset would leave "1" instead of "11".
    auto log = files.open(records, Access::kWrite, Share::kShared, Creation::kAppend);
    const std::uint8_t one[] = {'1'};
    log->write(0, one);
    log->write(0, one);
  }
  checks.expect(read_file(files, records) == "11", "append writes at the end whatever the offset");

  {
    // The direction chosen at opening binds the handle: the wrong operation gives 54 in either
    // direction, and it is the call on the open file that fails, not the opening.
    auto reader = files.open(records, Access::kRead, Share::kShared, Creation::kOpenExisting);
    const std::uint8_t one[] = {'1'};
    checks.expect_code(
        54, [&] { reader->write(0, one); }, "writing a file opened for reading");
    auto writer =
        files.open(dir + "\\other", Access::kWrite, Share::kShared, Creation::kOpenOrCreate);
    std::uint8_t out[1];
    checks.expect_code(
        54, [&] { writer->read(0, out); }, "reading a file opened for writing");
  }
}

// Leaves GLTRAN holding "journal" and a file COPY behind; check_names starts from both.
void check_sharing(Checks& checks, Win32FileSystem& files, const std::string& dir) {
  const std::string held = dir + "\\GLTRAN";
  const std::string other = dir + "\\COPY";
  write_file(files, held, "journal");
  write_file(files, other, "old");
  {
    // While this handle lives, every operation on the file in this block must give a held 70,
    // through the same Win32FileSystem object as well as from a second process.
    auto holder = files.open(held, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
    checks.expect_code(
        70,
        [&] { files.open(held, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate); },
        "a second exclusive open in the process", true);
    checks.expect_code(
        70, [&] { files.open(held, Access::kRead, Share::kShared, Creation::kOpenExisting); },
        "a shared open of a file held exclusively", true);
    // The child makes the same exclusive open and passes the code of its Failure back as its exit
    // status.
    checks.expect(run_child(fmt::format("open \"{}\"", held)) == 70,
                  "an exclusive open from another process gets 70");
    checks.expect_code(
        70, [&] { files.copy(held, other); }, "copying a held file", true);
    // The held file is now the target. The copy must fail without changing it: check_names later
    // finds "journal" in it.
    checks.expect_code(
        70, [&] { files.copy(other, held); }, "copying onto a held file", true);
    checks.expect_code(
        70, [&] { files.rename(held, dir + "\\MOVED"); }, "renaming a held file", true);
    checks.expect_code(
        70, [&] { files.remove(held); }, "deleting a held file", true);
  }
  // Run after the block has closed the holder, so it also shows that closing releases the file to
  // others at once.
  checks.expect(run_child(fmt::format("open \"{}\"", held)) == 0,
                "another process opens the file once it is released");
  {
    // The second reader is closed at the end of its own statement, so this one handle is what the
    // exclusive open below runs into.
    auto first = files.open(held, Access::kRead, Share::kShared, Creation::kOpenExisting);
    checks.expect_code(
        0, [&] { files.open(held, Access::kRead, Share::kShared, Creation::kOpenExisting); },
        "two shared readers");
    checks.expect_code(
        70,
        [&] { files.open(held, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate); },
        "an exclusive open while a reader holds the file", true);
  }
}

// Needs the GLTRAN and COPY that check_sharing leaves, and its own steps depend on each other too:
// COPY has to exist for the refused rename, and GLTRAN has to survive that refusal for the rename
// that follows.
void check_names(Checks& checks, Win32FileSystem& files, const std::string& dir) {
  const std::string copy = dir + "\\COPY";
  files.copy(dir + "\\GLTRAN", copy);
  checks.expect(read_file(files, copy) == "journal", "copy replaces an existing target");
  // Rename never replaces, unlike copy just above: an existing target gives 75.
  checks.expect_code(
      75, [&] { files.rename(dir + "\\GLTRAN", copy); }, "renaming onto an existing name");
  checks.expect_code(
      0, [&] { files.rename(dir + "\\GLTRAN", dir + "\\GLTRAN01"); }, "renaming");
  // Both names are looked at, since a rename that copied and kept the old file would pass a look
  // at the new name alone.
  checks.expect(files.attributes(dir + "\\GLTRAN01").has_value() &&
                    !files.attributes(dir + "\\GLTRAN").has_value(),
                "a renamed file has its new name only");
  checks.expect_code(
      0, [&] { files.remove(copy); }, "deleting a file");
  // The same call as before, now with nothing to delete: a second removal is an error, not a
  // success without effect.
  checks.expect_code(
      53, [&] { files.remove(copy); }, "deleting a missing file");
  checks.expect_code(
      0, [&] { files.make_directory(dir + "\\prior"); }, "making a directory");
  checks.expect_code(
      75, [&] { files.make_directory(dir + "\\prior"); }, "making an existing directory");
  // Only the last component is made; a missing parent gives 76 rather than being created along the
  // way.
  checks.expect_code(
      76, [&] { files.make_directory(dir + "\\no\\prior"); },
      "making a directory in a missing one");
}

// The names mix cases and are created out of order, so neither creation order nor plain byte
// order, which puts NOTE01.TXT and Sub before glcoa, gives the expected listing.
void check_listing(Checks& checks, Win32FileSystem& files, const std::string& dir) {
  const std::string listed = dir + "\\list";
  files.make_directory(listed);
  for (const char* name : {"note02.txt", "NOTE01.TXT", "glcoa", "Sub"}) {
    if (std::string(name) == "Sub") {
      files.make_directory(listed + "\\" + name);
    } else {
      write_file(files, listed + "\\" + name, "x");
    }
  }
  // The sizes of the plain, hidden and system files are 1, 2 and 3 bytes, so an entry that carried
  // another file's data would be noticed.
  write_file(files, listed + "\\hidden.txt", "xy");
  SetFileAttributesA((listed + "\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
  write_file(files, listed + "\\system.txt", "xyz");
  SetFileAttributesA((listed + "\\system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);

  std::vector<DirEntry> all = files.list(listed + "\\*.*");
  // Each name is followed by a blank, the last one too, which is why the expected text ends in
  // one.
  std::string names;
  for (const DirEntry& entry : all) names += entry.name + " ";
  checks.expect(names == "glcoa hidden.txt NOTE01.TXT note02.txt Sub system.txt ",
                "*.* lists every entry but . and .., in case-blind order: " + names);
  // An entry that is absent is skipped here without a word; the comparison of all names above is
  // what reports it.
  for (const DirEntry& entry : all) {
    if (entry.name == "hidden.txt")
      checks.expect(entry.hidden && !entry.system && entry.size == 2, "hidden attribute");
    if (entry.name == "system.txt")
      checks.expect(entry.system && !entry.hidden && entry.size == 3, "system attribute");
    if (entry.name == "Sub") checks.expect(entry.directory, "a directory is marked");
    if (entry.name == "glcoa")
      checks.expect(!entry.directory && !entry.hidden && entry.size == 1, "a plain file");
  }
  // Finds NOTE01.TXT and note02.txt, so the letters of the pattern match in either case.
  checks.expect(files.list(listed + "\\NOTE*.*").size() == 2,
                "a pattern matches without regard to case");
  // The period in the pattern does not demand one in the name: glcoa matches.
  checks.expect(files.list(listed + "\\gl*.*").size() == 1, "*.* matches a name without extension");
  // A missing directory gives an empty list and no Failure, although opening a file in one gives
  // 76.
  checks.expect(files.list(dir + "\\missing\\*.*").empty(), "a missing directory lists nothing");

  auto attributes = files.attributes(listed + "\\hidden.txt");
  checks.expect(attributes && attributes->hidden && attributes->size == 2,
                "attributes of a hidden file");
  auto directory = files.attributes(listed + "\\Sub");
  checks.expect(directory && directory->directory, "attributes of a directory");
  // A missing path is an answer without a value, not a Failure.
  checks.expect(!files.attributes(listed + "\\none"), "attributes of a missing path");
}

// Whether a file may be written is only looked at: a read-only one is not, a file
// another opener holds and what is not a file are left to the operation. Links
// (and junctions) are told apart from what they lead to.
void check_writability_and_links(Checks& checks, Win32FileSystem& files, const std::string& dir) {
  const std::string looked = dir + "\\looked";
  files.make_directory(looked);
  const std::string file = looked + "\\EMPLOYEE.FIL";
  write_file(files, file, "employees");
  checks.expect(files.writable(file), "a plain file is writable");
  checks.expect(files.writable(looked + "\\missing"), "a missing file counts as writable");
  // Asked after writable looked at the same path, so a look that worked by opening with creation
  // would be caught.
  checks.expect(!files.attributes(looked + "\\missing"), "looking at a missing file makes none");
  checks.expect(files.writable(looked), "a directory is left to the operation");
  {
    // Being held does not count against a file: writable answers true, and the later operation is
    // the one to meet the 70.
    auto holder = files.open(file, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
    checks.expect(files.writable(file), "a file held by another opener counts as writable");
  }
  // Set only after the holder is closed, and cleared again afterwards, so the contents are
  // compared on a normal file.
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
  checks.expect(!files.writable(file), "a read-only file is not writable");
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  checks.expect(read_file(files, file) == "employees", "looking changed nothing");

  const std::string target = looked + "\\OTHER";
  files.make_directory(target);
  const std::string link = looked + "\\prior";
  // Looked up by name: older systems (and headers) have no symbolic links.
  using MakeLink = BOOLEAN(WINAPI*)(LPCSTR, LPCSTR, DWORD);
  // The lookup gives null where the system lacks the function; the condition below tests for that
  // before it calls.
  const auto make_link = reinterpret_cast<MakeLink>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA")));
  constexpr DWORD kDirectoryLink = 0x1;  // SYMBOLIC_LINK_FLAG_DIRECTORY
  // The first try passes this flag. A system that does not know it refuses the call, so the second
  // try goes without it. The link must then be found under its name, because the reported success
  // alone proves nothing.
  constexpr DWORD kUnprivileged = 0x2;   // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  // (Wine says it made the link and makes none; the links it shows are the
  // system's own, which run-wine-tests.sh makes.)
  if (make_link != nullptr &&
      (make_link(link.c_str(), target.c_str(), kDirectoryLink | kUnprivileged) ||
       make_link(link.c_str(), target.c_str(), kDirectoryLink)) &&
      GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // A link to a directory carries both marks, so code that walks directories has to test for the
    // link first or it will follow it.
    const auto found = files.attributes(link);
    checks.expect(found && found->link && found->directory,
                  "a symbolic link to a directory is a link");
    // RemoveDirectory on a link takes away the link and leaves its target, which is examined next.
    // It also keeps remove_tree from walking through the link.
    RemoveDirectoryA(link.c_str());
  } else {
    // Counts as neither passed nor failed, so the total of passed checks differs between systems.
    std::printf("note: no symbolic link could be made here\n");
  }
  const auto plain = files.attributes(target);
  checks.expect(plain && plain->directory && !plain->link, "a plain directory is no link");
}

// The names in a folder, in the library's order.
std::string names_in(Win32FileSystem& files, const std::string& folder) {
  std::string names;
  for (const DirEntry& entry : files.list(folder + "\\*.*")) names += entry.name + " ";
  return names;
}

// A file put in the place of another in one step: whatever spelling the old one
// had, the result is named as the new name is written; a target another opener
// holds without leave to delete it is held (worth waiting for), both files left
// as they were.
void check_replace(Checks& checks, Win32FileSystem& files, const std::string& dir) {
  // The last column lists the whole folder, so it shows leftovers as well as the final spelling.
  // For example, replacing "glcoa" by way of the name "GLCOA" must leave "GLCOA " and no staged
  // file.
  const struct {
    const char* what;
    const char* existing;  // the target there before, or nothing
    const char* target;    // as the replace names it
    bool held;             // another opener holds the target
    const char* names;     // the folder afterwards
  } cases[] = {
      {"onto an existing target", "GLCOA", "GLCOA", false, "GLCOA "},
      {"onto a target spelled in another case", "glcoa", "GLCOA", false, "GLCOA "},
      {"onto a target spelled in capitals", "EMPLOYEE.FIL", "employee.fil", false, "employee.fil "},
      {"onto a target named with a trailing period", "GLTRAN", "GLTRAN.", false, "GLTRAN "},
      {"onto a missing target", nullptr, "CHECK.CTL", false, "CHECK.CTL "},
      {"onto a target set aside by a replace stopped half-way", ".glcoa.tqold", "GLCOA", false,
       "GLCOA "},
      {"onto a target held by another opener", "GLCOA", "GLCOA", true, ".GLCOA.tqnew GLCOA "},
  };
  // Numbers the folders replace1, replace2 and so on; with a new folder for each case, nothing
  // from an earlier one appears in the names. The last check below goes back to replace1.
  int n = 0;
  for (const auto& c : cases) {
    const std::string folder = fmt::format("{}\\replace{}", dir, ++n);
    files.make_directory(folder);
    // The staged name stays the same even where the target is EMPLOYEE.FIL or CHECK.CTL, so the
    // final name has to come from the target argument, not from the staged file.
    const std::string staged = folder + "\\.GLCOA.tqnew";
    write_file(files, staged, "new");
    if (c.existing != nullptr) write_file(files, folder + "\\" + c.existing, "old");
    const std::string target = folder + "\\" + c.target;
    if (c.held) {
      // A reader that shares only reading blocks the replacement just as an exclusive holder does.
      // The second round uses the same staged file, so it also needs the first refusal to have
      // left it in place.
      for (const Share share : {Share::kExclusive, Share::kShared}) {
        // Lives for one round of the loop: it must be closed before the next round opens the
        // target in its own mode, and before the contents are read below.
        auto holder = files.open(target, Access::kRead, share, Creation::kOpenExisting);
        checks.expect_code(
            70, [&] { files.replace(staged, target); },
            fmt::format("replace {} ({})", c.what,
                        share == Share::kExclusive ? "exclusively" : "shared for reading"),
            true);
      }
    } else {
      checks.expect_code(
          0, [&] { files.replace(staged, target); }, std::string("replace ") + c.what);
    }
    const std::string names = names_in(files, folder);
    checks.expect(names == c.names,
                  fmt::format("replace {}: the folder holds \"{}\" (expected \"{}\")", c.what,
                              names, c.names));
    // Reads through the name the replace was given, so "GLTRAN." must find the file that the
    // listing shows as GLTRAN.
    checks.expect(read_file(files, target) == (c.held ? "old" : "new"),
                  std::string("replace ") + c.what + ": the contents");
    // The old or staged file may have a name that starts with a period; whatever a replacement
    // does on the way, the result must not end up with the hidden attribute.
    const auto result = files.attributes(target);
    checks.expect(result && !result->hidden,
                  std::string("replace ") + c.what + ": the file is not hidden");
  }
  // The folder of the first case still holds its GLCOA, so the 53 is about the missing source and
  // not about the target.
  checks.expect_code(
      53, [&] { files.replace(dir + "\\replace1\\.none.tqnew", dir + "\\replace1\\GLCOA"); },
      "replace from a missing file");
}

// Syncing a file, a read-only one (which cannot be opened for writing, and is not
// this program's to have written), a folder and the current folder all succeed;
// a missing name fails as it does on Linux.
void check_sync(Checks& checks, Win32FileSystem& files, const std::string& dir) {
  const std::string folder = dir + "\\sync";
  files.make_directory(folder);
  const std::string file = folder + "\\GLCOA";
  const std::string read_only = folder + "\\GLCOA12";
  write_file(files, file, "chart");
  write_file(files, read_only, "backup");
  // The attribute is set after the contents are written, since a read-only file could no longer be
  // opened for that.
  SetFileAttributesA(read_only.c_str(), FILE_ATTRIBUTE_READONLY);
  {
    // The write at offset 5 turns "chart" into "charts", which the comparison at the end looks
    // for. The block closes the exclusive handle before the same file is synced by path.
    auto open = files.open(file, Access::kReadWrite, Share::kExclusive, Creation::kOpenExisting);
    const std::uint8_t more[] = {'s'};
    open->write(5, more);
    checks.expect_code(
        0, [&] { open->sync(); }, "syncing an open file");
  }
  {
    auto open = files.open(read_only, Access::kRead, Share::kShared, Creation::kOpenExisting);
    checks.expect_code(
        0, [&] { open->sync(); }, "syncing a read-only file opened for reading");
  }
  // The current directory belongs to the whole process. It is saved here and restored after the
  // loop; a process left inside the folder would keep remove_tree from deleting it.
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  SetCurrentDirectoryA(folder.c_str());
  // The empty path and the bare name GLCOA resolve against the current folder set above. The two
  // failures tell a missing file (53) from a missing folder on the way to it (76).
  const struct {
    std::string path;
    const char* what;
    int code;
  } cases[] = {
      {file, "a file", 0},
      {read_only, "a read-only file", 0},
      {folder, "a folder", 0},
      {"", "the current folder (\"\")", 0},
      {"GLCOA", "a file of the current folder", 0},
      {folder + "\\missing", "a missing file", 53},
      {folder + "\\nodir\\GLCOA", "a file in a missing folder", 76},
  };
  for (const auto& c : cases) {
    checks.expect_code(
        c.code, [&] { files.sync_path(c.path); }, std::string("syncing ") + c.what);
  }
  SetCurrentDirectoryA(current);
  checks.expect(read_file(files, file) == "charts" && read_file(files, read_only) == "backup",
                "syncing changed no contents");
  // Catches a sync that lifts the attribute to get write access and does not put it back.
  checks.expect((GetFileAttributesA(read_only.c_str()) & FILE_ATTRIBUTE_READONLY) != 0,
                "syncing left the read-only attribute");
}

// The cases the Linux layer is held to as well.
void check_name_rules(Checks& checks, Win32FileSystem& files, const std::string& dir) {
  namespace cases = tq::test::name_rules;
  const std::string root = dir + "\\names";
  files.make_directory(root);
  for (const auto& file : cases::kFiles) {
    std::string path = root;
    const std::string relative = file.path;
    // Turns the slashes of the table into backslashes and makes the folders on the way. For "X/Y"
    // the first round adds "\X" and makes it, the second adds "\Y" and leaves before making a
    // folder of the file's name. There slash is npos, and substr takes all that remains.
    for (std::size_t begin = 0;;) {
      const std::size_t slash = relative.find('/', begin);
      path += '\\';
      path += relative.substr(begin, slash - begin);
      if (slash == std::string::npos) break;
      // Files of the table may share a folder, and making an existing one would throw a 75.
      if (!files.attributes(path)) files.make_directory(path);
      begin = slash + 1;
    }
    write_file(files, path, file.contents);
  }
  for (const auto& c : cases::kOpened) {
    // Stands for a failed opening as well as for a table entry without contents. Any Failure
    // counts as nothing found; its code is not compared here.
    std::string found = "(nothing)";
    try {
      found = read_file(files, root + "\\" + c.name);
    } catch (const Failure&) {
    }
    const std::string expected = c.contents ? c.contents : "(nothing)";
    checks.expect(found == expected,
                  fmt::format("opening \"{}\" finds \"{}\", not \"{}\"", c.name, expected, found));
  }
  for (const auto& c : cases::kListed) {
    std::string names;
    // The order counts too, because the names are compared as one string in the sequence the layer
    // returns them.
    for (const DirEntry& entry : files.list(root + "\\" + c.pattern)) names += entry.name + " ";
    checks.expect(names == c.names, fmt::format("listing \"{}\" gives \"{}\", not \"{}\"",
                                                c.pattern, c.names, names));
  }
}

void check_probe_state(Checks& checks) {
  // Values an encoding could easily lose: line ends, a byte beyond ASCII, a negative number, one
  // that needs more than 32 bits (2 to the power 40) and an empty text. The explicit length 5
  // counts A, B, CR, LF and E9.
  const DialogState state = {{"text", std::string("AB\r\n\xE9", 5)},
                             {"selection", -1LL},
                             {"big", 1LL << 40},
                             {"empty", std::string()}};
  checks.expect(probe::decode_state(probe::encode_state(state)) == state,
                "the probe's state survives its encoding");
}

// The version a binary's version resource gives, empty when it has none.
std::string file_version(const char* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  if (size == 0) return {};
  std::vector<char> info(size);
  if (!GetFileVersionInfoA(file, 0, size, info.data())) return {};
  void* value = nullptr;
  UINT length = 0;
  // The pointer returned leads into info, so the text is copied out before the buffer goes.
  if (!VerQueryValueA(info.data(), "\\StringFileInfo\\040904B0\\FileVersion", &value, &length) ||
      length == 0)
    return {};
  // The length includes the closing zero, which is dropped here; the test for 0 above keeps the
  // subtraction from wrapping around.
  return std::string(static_cast<const char*>(value), length - 1);
}

// The library as the host loads it: its three exports by their plain names only,
// the icon "PROGRAM" of its dialogs, and the version resources of it and its host.
int check_library() {
  Checks checks;
  HMODULE library = LoadLibraryA("tqmclose.dll");
  checks.expect(library != nullptr,
                fmt::format("tqmclose.dll loads (system error {})", GetLastError()));
  // The remaining checks need the handle. The failure is already counted, so finish returns 1.
  if (library == nullptr) return checks.finish();
  for (const char* name : {"CLOSEMO", "GETCLI", "CALCIT"}) {
    checks.expect(GetProcAddress(library, name) != nullptr, fmt::format("{} is exported", name));
  }
  // These are stdcall spellings, with the size of the arguments in bytes after the @. Finding one
  // means that the exports were not reduced to their plain names.
  for (const char* name : {"CLOSEMO@4", "_CLOSEMO@4", "GETCLI@0", "CALCIT@4"}) {
    checks.expect(GetProcAddress(library, name) == nullptr,
                  fmt::format("{} is not exported", name));
  }
  checks.expect(
      FindResourceA(library, "PROGRAM", reinterpret_cast<LPCSTR>(RT_GROUP_ICON)) != nullptr,
      "the icon resource PROGRAM is there");
  // Loaded at the system's small icon size and without the shared flag, so the icon is this
  // function's own and has to be destroyed.
  HANDLE icon = LoadImageA(library, "PROGRAM", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                           GetSystemMetrics(SM_CYSMICON), 0);
  checks.expect(icon != nullptr, "the small icon PROGRAM loads");
  if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
  FreeLibrary(library);
  // Read from the files themselves, so this works after the library is released and without
  // starting tqhost.exe. A file without a version resource gives an empty text and fails the
  // comparison.
  for (const char* file : {"tqmclose.dll", "tqhost.exe"}) {
    const std::string version = file_version(file);
    checks.expect(version == TQ_VERSION, fmt::format("{} carries the version {} (found \"{}\")",
                                                     file, TQ_VERSION, version));
  }
  return checks.finish();
}

// The child's side of run_child. The handle closes at the end of the statement, so the file is
// free again before the process reports 0. A missing file is created.
int open_exclusive(const std::string& path) {
  Win32FileSystem files;
  try {
    files.open(path, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
    return 0;
  } catch (const Failure& failure) {
    return failure.code();
  }
}

int hold(const std::string& path, const std::string& title, DWORD after_millis) {
  Win32FileSystem files;
  // If the file cannot be had, the Failure goes up to main, which prints it and exits with 1; the
  // line below is then never printed.
  auto held = files.open(path, Access::kReadWrite, Share::kExclusive, Creation::kOpenOrCreate);
  std::printf("holding %s\n", path.c_str());
  // Output to a pipe or file is buffered, so without the flush a script waiting for this line
  // would not see it while the file is held.
  std::fflush(stdout);
  // The window may come and go between two looks: after fifteen seconds the file is
  // let go all the same.
  const DWORD start = GetTickCount();
  while (FindWindowA(nullptr, title.c_str()) == nullptr && GetTickCount() - start < 15000) Sleep(1);
  // The handle is still open during this sleep and closes when the function returns, so this time
  // is how long the file stays held after the window was seen or the wait ran out.
  Sleep(after_millis);  // the close meets the held file now, and waits
  return 0;
}

}  // namespace

// The number of arguments selects the mode together with the word. Arguments that match no mode
// run the full set of checks.
int main(int argc, char** argv) {
  try {
    // The exit status is the Failure's code, which the parent run compares with 70 or 0.
    if (argc == 3 && std::string(argv[1]) == "open") return open_exclusive(argv[2]);
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "hold")
      return hold(argv[2], argv[3], argc == 5 ? std::strtoul(argv[4], nullptr, 10) : 500);
    if (argc == 2 && std::string(argv[1]) == "library") return check_library();
    Checks checks;
    Win32FileSystem files;
    // All the file checks share this directory. check_names has to follow check_sharing, whose
    // files it uses; the later ones each make a subdirectory of their own.
    const std::string dir = make_work_directory();
    check_error_codes(checks);
    check_opening(checks, files, dir);
    check_sharing(checks, files, dir);
    check_names(checks, files, dir);
    check_listing(checks, files, dir);
    check_name_rules(checks, files, dir);
    check_writability_and_links(checks, files, dir);
    check_replace(checks, files, dir);
    check_sync(checks, files, dir);
    check_probe_state(checks);
    // Reached even when checks failed, since those are only counted. An exception skips it and
    // leaves the directory behind.
    remove_tree(dir);
    return checks.finish();
  } catch (const std::exception& e) {
    // A failure outside a check (the work directory, an unexpected throw).
    std::fprintf(stderr, "win32_checks: %s\n", e.what());
    return 1;
  }
}
