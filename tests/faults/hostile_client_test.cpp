// Codes that name no client, and clients the close must not start on: a "prior"
// that leads elsewhere, a processing date that is no date, a file the close cannot
// write. Each is refused with its one message before anything changes: the whole
// office, other clients included, is byte for byte as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/faults/expectations.h"

namespace tq::faults {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCrLf = "\r\n";

std::string no_client(const std::string& code,
                      const std::string& why = "(no client file in its folder).") {
  return "   There is no client " + code + "    " + kCrLf + why + kCrLf +
         "Choose the client with Change Client or create it in Client Maintenance" + kCrLf +
         "Click OK to return to menu";
}

std::string prior_not_a_folder(const std::string& code) {
  return "   The folder " + code + "\\prior is not a plain folder    " + kCrLf +
         "(it is a link or junction to another place, or a file)." + kCrLf +
         "Move it out of the way; the close makes a new prior folder" + kCrLf +
         "Click OK to return to menu";
}

std::string no_date(const std::string& shown) {
  return "   The processing date \"" + shown + "\" is not a date    " + kCrLf +
         "(a month of 01 to 12 and a day of that month)." + kCrLf +
         "Correct the processing date in Client Maintenance" + kCrLf + "Click OK to return to menu";
}

std::string no_month(const std::string& shown) {
  return "   The fiscal year-end " + shown + " is not a month and day    " + kCrLf +
         "(MMDD with a month of 01 to 12, as 1231 or 0630)." + kCrLf +
         "Correct the fiscal year-end in Client Maintenance" + kCrLf + "Click OK to return to menu";
}

std::string not_writable(const std::string& file) {
  return "   The file " + file + " cannot be written    " + kCrLf +
         "(it is read-only, or this user may not change it)." + kCrLf +
         "Make it writable and start the close again" + kCrLf + "Click OK to return to menu";
}

std::string folder_not_writable(const std::string& folder) {
  return "   The folder " + folder + " cannot be written    " + kCrLf +
         "(it is read-only, or this user may not make files in it)." + kCrLf +
         "Make it writable and start the close again" + kCrLf + "Click OK to return to menu";
}

std::string a_folder(const std::string& name) {
  return "   The name " + name + " is a folder    " + kCrLf +
         "(the close writes a file of that name)." + kCrLf +
         "Move the folder out of the way and start the close again" + kCrLf +
         "Click OK to return to menu";
}

std::string office_not_writable() {
  return "   The office folder, where the close writes DEFAULT.I1, cannot be written    " +
         std::string(kCrLf) + "(it is read-only, or this user may not make files in it)." + kCrLf +
         "Make it writable and start the close again" + kCrLf + "Click OK to return to menu";
}

std::string linked_copy(const std::string& file) {
  return "   The file " + file + " is a link to another place    " + kCrLf +
         "(the close would write its copy over what the link leads to)." + kCrLf +
         "Move it out of the way; the close makes a new copy" + kCrLf +
         "Click OK to return to menu";
}

void write_processing_date(SampleClose& close, const std::string& date) {
  const std::string path = close.real.resolve(close.code + "\\CLIENT.");
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(120);  // record 1, the processing date
  file.write(date.data(), static_cast<std::streamsize>(date.size()));
}

void write_fiscal_year_end(SampleClose& close, std::int16_t mmdd) {
  const std::string path = close.real.resolve(close.code + "\\CLIENT.");
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(126);  // record 1, the fiscal year-end as the number MMDD
  const char bytes[2] = {static_cast<char>(mmdd & 0xFF), static_cast<char>((mmdd >> 8) & 0xFF)};
  file.write(bytes, 2);
}

// The superuser writes whatever the permissions say: the fault layer then tells the
// close that the file is read-only, as the system would tell anybody else.
void make_read_only(SampleClose& close, const std::string& name) {
  const std::string real = close.real.resolve(name);
  if (!fs::exists(real)) std::ofstream(real, std::ios::binary) << "kept";
  if (::geteuid() == 0) {
    close.faults.add(
        {.operations = {Op::kWritable}, .path = name, .times = FaultFileSystem::kAlways});
  } else {
    fs::permissions(real, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
}

// A folder that refuses new files refuses the close's lock file first, which is
// all the fault layer needs to refuse (70, nothing made), whoever runs the test.
void make_folder_read_only(SampleClose& close, const std::string& folder, int times) {
  close.faults.add({.operations = {Op::kLock},
                    .path = folder + "\\.CLOSELOCK",
                    .code = code::kPermissionDenied,
                    .times = times});
}

// The other folders the close makes files in are looked at by making a hidden file
// there and removing it: the fault layer refuses that file as a read-only folder would.
void refuse_probe(SampleClose& close, const std::string& probe) {
  close.faults.add({.operations = {Op::kLock},
                    .path = probe,
                    .code = code::kPermissionDenied,
                    .times = FaultFileSystem::kAlways});
}

// Another client's folder beside the sample, with files the prior copy clears.
std::string other_client(SampleClose& close) {
  close.dir.mkdir("OTHER");
  for (const char* name : {"CLIENT", "GLCOA", "COA.NDX", "TQCIP", "EMPLOYEE.FIL", "PAYEE.FIL"}) {
    close.dir.write_text(std::string("OTHER/") + name, std::string("other client's ") + name);
  }
  return close.dir.at("OTHER");
}

struct HostileCase {
  const char* what;
  std::string sample;
  // Prepares the office and gives the code to close with and the message expected.
  std::function<std::pair<std::string, std::string>(SampleClose&)> prepare;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.what;
}

HostileCase no_date_case(const char* what, const std::string& date, const std::string& shown) {
  return {what, "MAPLE", [=](SampleClose& close) {
            write_processing_date(close, date);
            return std::make_pair(close.code, no_date(shown));
          }};
}

HostileCase no_month_case(const char* what, const std::string& sample, std::int16_t mmdd) {
  return {what, sample, [=](SampleClose& close) {
            write_fiscal_year_end(close, mmdd);
            return std::make_pair(close.code, no_month(std::to_string(mmdd)));
          }};
}

HostileCase read_only_case(const char* what, const std::string& sample, const std::string& name) {
  return {what, sample, [=](SampleClose& close) {
            make_read_only(close, name);
            return std::make_pair(close.code, not_writable(name));
          }};
}

const HostileCase kCases[] = {
    {"the office itself, reached through ..", "MAPLE",
     [](SampleClose& close) {
       return std::make_pair(close.code + "\\..", no_client(close.code + "\\.."));
     }},
    {"an absolute path of a folder with no client", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("PAPERS");
       close.dir.write_text("PAPERS/letter.txt", "not a client");
       const std::string code = close.dir.at("PAPERS");
       return std::make_pair(code, no_client(code));
     }},
    {"a folder without a client file", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("PAPERS");
       close.dir.write_text("PAPERS/letter.txt", "not a client");
       return std::make_pair(std::string("PAPERS"), no_client("PAPERS"));
     }},
    {"an empty client file", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("BLANK");
       close.dir.write_text("BLANK/CLIENT", "");
       return std::make_pair(std::string("BLANK"),
                             no_client("BLANK", "(its client file is empty)."));
     }},
    {"prior a link to another client's folder", "MAPLE",
     [](SampleClose& close) {
       fs::create_directory_symlink(other_client(close), close.dir.at("MAPLE/prior"));
       return std::make_pair(close.code, prior_not_a_folder(close.code));
     }},
    {"prior a link to nowhere", "MAPLE",
     [](SampleClose& close) {
       fs::create_directory_symlink(close.dir.at("GONE"), close.dir.at("MAPLE/prior"));
       return std::make_pair(close.code, prior_not_a_folder(close.code));
     }},
    {"prior a file", "MAPLE",
     [](SampleClose& close) {
       close.dir.write_text("MAPLE/PRIOR", "a file named prior");
       return std::make_pair(close.code, prior_not_a_folder(close.code));
     }},
    no_date_case("a processing date of blanks", "      ", "  /  /  "),
    no_date_case("a processing date of NULs", std::string(6, '\0'), "?\?/?\?/?\?"),
    no_date_case("a processing date of month 00", "003126", "00/31/26"),
    no_date_case("a processing date of month 13", "133126", "13/31/26"),
    no_date_case("a processing date of day 00", "040026", "04/00/26"),
    no_date_case("a processing date of April 31", "043126", "04/31/26"),
    no_date_case("a processing date of February 29 in a year that does not leap", "022926",
                 "02/29/26"),
    no_date_case("a processing date with a separator", "4/3026", "4//30/26"),
    // (closed, month 13 made a January close period 00 and month 20 an April one
    // period -04; a number below 100 gave a fiscal year-end of two or three
    // characters, which the close wrote as the fiscal year-end date "0526  ")
    no_month_case("a fiscal year-end of month 13", "MAPLE", 1331),
    no_month_case("a fiscal year-end of month 20", "MAPLE", 2000),
    no_month_case("a fiscal year-end of month 99", "MAPLE", 9931),
    no_month_case("a fiscal year-end of five digits", "MAPLE", 10000),
    no_month_case("a fiscal year-end of 0", "MAPLE", 0),
    no_month_case("a fiscal year-end below 100", "MAPLE", 5),
    no_month_case("a fiscal year-end of two digits", "MAPLE", 31),
    no_month_case("a negative fiscal year-end", "MAPLE", -1231),
    no_month_case("a fiscal year-end of -1", "MAPLE", -1),
    // (before, refused as a processing date that ends no period, or closed with
    // month 13 taken for the next January)
    no_month_case("a 13-period fiscal year-end of month 13", "CEDAR", 1331),
    no_month_case("a 13-period fiscal year-end of 0", "CEDAR", 0),
    // of a client with payroll: an employee or payee file holding records beside no
    // index is damaged books, refused before the files are looked at for writing
    read_only_case("a read-only employee file", "HARBR", "HARBR\\EMPLOYEE.FIL"),
    read_only_case("a read-only payee file", "HARBR", "HARBR\\PAYEE.fil"),
    read_only_case("a read-only chart of accounts", "MAPLE", "MAPLE\\GLCOA."),
    read_only_case("a read-only journal control file", "HARBR", "HARBR\\GLTRAN.CTL"),
    read_only_case("a read-only check control file", "MAPLE", "MAPLE\\CHECK.CTL"),
    read_only_case("a read-only cash-flow file", "HARBR", "HARBR\\TQCIP."),
    read_only_case("a read-only client file", "CEDAR", "CEDAR\\CLIENT."),
    read_only_case("a read-only period backup of an earlier close", "MAPLE", "MAPLE\\GLCOA04"),
    read_only_case("a read-only default-client file", "MAPLE", "DEFAULT.I1"),
    read_only_case("a read-only new employee file left at a year end", "DEMO", "DEMO\\NEWEMP.FIL"),
    {"a client folder that refuses new files", "MAPLE",
     [](SampleClose& close) {
       make_folder_read_only(close, close.code, FaultFileSystem::kAlways);
       return std::make_pair(close.code, folder_not_writable(close.code));
     }},
    // folders the close makes files in, and folders where it writes a file
    {"a read-only prior folder", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("MAPLE/prior");
       refuse_probe(close, "MAPLE\\prior\\.CLOSEPROBE");
       return std::make_pair(close.code, folder_not_writable("MAPLE\\prior"));
     }},
    {"a read-only office folder without a default-client file", "MAPLE",
     [](SampleClose& close) {
       refuse_probe(close, ".CLOSEPROBE");
       return std::make_pair(close.code, office_not_writable());
     }},
    {"a folder named like the check control file", "MAPLE",
     [](SampleClose& close) {
       std::filesystem::remove(close.real.resolve("MAPLE\\CHECK.CTL"));
       close.dir.mkdir("MAPLE/CHECK.CTL");
       return std::make_pair(close.code, a_folder("MAPLE\\CHECK.CTL"));
     }},
    {"a folder named like this period's journal backup", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("MAPLE/GLTRAN04");
       return std::make_pair(close.code, a_folder("MAPLE\\GLTRAN04"));
     }},
    {"a folder in prior named like a file the copy writes", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("MAPLE/prior");
       close.dir.mkdir("MAPLE/prior/TQCIP");
       return std::make_pair(close.code, a_folder("MAPLE\\prior\\TQCIP"));
     }},
    {"a folder named like the default-client file", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("DEFAULT.I1");
       return std::make_pair(close.code, a_folder("DEFAULT.I1"));
     }},
    {"a period backup that is a link to another client's file", "MAPLE",
     [](SampleClose& close) {
       fs::create_symlink(other_client(close) + "/GLCOA", close.dir.at("MAPLE/GLCOA04"));
       return std::make_pair(close.code, linked_copy("MAPLE\\GLCOA04"));
     }},
    // (the files in "prior" named like the chart of accounts, the control files and
    // the payroll files are cleared first; the cash-flow file is copied over)
    {"a copy in prior that is a link to another client's file", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("MAPLE/prior");
       fs::create_symlink(other_client(close) + "/TQCIP", close.dir.at("MAPLE/prior/TQCIP"));
       return std::make_pair(close.code, linked_copy("MAPLE\\prior\\TQCIP"));
     }},
    {"a read-only copy in prior that the close replaces", "MAPLE",
     [](SampleClose& close) {
       close.dir.mkdir("MAPLE/prior");
       close.dir.write_text("MAPLE/prior/GLCOA", "last period's chart");
       make_read_only(close, "MAPLE\\prior\\GLCOA");
       return std::make_pair(close.code, not_writable("MAPLE\\prior\\GLCOA"));
     }},
};

class HostileClient : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileClient, IsRefusedBeforeAnythingChanges) {
  const HostileCase& c = GetParam();
  SampleClose close(c.sample);
  const auto [code, message] = c.prepare(close);
  const Snapshot before = close.snapshot();

  close.run(code, 1);

  ASSERT_TRUE(close.mismatch.empty()) << close.mismatch;
  ASSERT_EQ(close.requests.size(), 1u);
  std::string title = "CLOSE CURRENT PERIOD FOR: " + code;
  for (char& ch : title) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(close.last().title, title);
  EXPECT_EQ(close.last().text, message);
  EXPECT_EQ(close.last().buttons, "OK");
  EXPECT_EQ(differences(before, close.snapshot()), std::vector<std::string>{});
  expect_nothing_held(close);
}

INSTANTIATE_TEST_SUITE_P(Office, HostileClient, ::testing::ValuesIn(kCases));

// What only looks ahead must not stop a close: a file another program holds is
// waited for as always, and the files of the terminated-employee removal count only
// at a December close, where the year-to-date figures can be cleared (this client
// closes its fiscal year in June).
TEST(HostileClient, HeldFilesAreWaitedForAndYearEndFilesCountOnlyAtAYearEnd) {
  const Undisturbed& reference = undisturbed("HARBR");
  SampleClose close("HARBR");
  close.faults.lock_for("HARBR\\EMPLOYEE.FIL", 3);
  make_read_only(close, "HARBR\\NEWEMP.FIL");
  make_read_only(close, "HARBR\\oldemp.fil");
  close.run(4);
  expect_undisturbed_messages(close, reference);
  Snapshot expected = reference.after;
  for (const char* name : {"NEWEMP.FIL", "OLDEMP.FIL", "PRIOR/NEWEMP.FIL", "PRIOR/OLDEMP.FIL"}) {
    expected["HARBR/" + std::string(name)] = {'k', 'e', 'p', 't'};
  }
  EXPECT_EQ(differences(expected, close.snapshot()), std::vector<std::string>{});
}

// A new date that skips past the end of a calendar year clears the year-to-date
// figures, and so turns on the terminated-employee removal, at a close that is no
// December close: its files are looked at once the date is chosen, before the
// period backups and the first change (this client closes its fiscal year in June,
// so November to February skips no fiscal year-end).
TEST(HostileClient, YearEndFilesCountOnceADateSkippingTheYearEndIsChosen) {
  SampleClose close("HARBR");
  write_processing_date(close, "113026");
  make_read_only(close, "HARBR\\oldemp.fil");
  const Snapshot before = close.snapshot();

  close.run_script(close.code, "OK\nOK\ninput 022827\nOK\n");

  ASSERT_TRUE(close.mismatch.empty()) << close.mismatch;
  EXPECT_TRUE(close.script_finished);
  EXPECT_EQ(outcome_words(close.outcome), "refused file-not-writable");
  EXPECT_EQ(close.last().title, "CLOSE CURRENT PERIOD FOR: HARBR");
  EXPECT_EQ(close.last().text, not_writable("HARBR\\oldemp.fil"));
  // Only what a close cancelled at the date leaves too: the empty files the opening
  // of the data files makes where they were missing.
  Snapshot after = close.snapshot();
  std::erase_if(
      after, [&](const auto& file) { return file.second.empty() && !before.contains(file.first); });
  EXPECT_EQ(differences(before, after), std::vector<std::string>{});
  expect_nothing_held(close);
}

// Only a lock file that could not be made is the folder's doing: one that is there
// but may not be opened stays a failure for the error trap, as before, and a
// refusal that a second try does not meet (a holder that let go and removed its
// file just then) stops nothing.
TEST(HostileClient, OnlyALockFileThatCannotBeMadeIsTakenForAFolderThatRefusesNewFiles) {
  {
    SampleClose close("MAPLE");
    close.dir.write_text("MAPLE/.CLOSELOCK", "");
    make_folder_read_only(close, "MAPLE", FaultFileSystem::kAlways);
    const Snapshot before = close.snapshot();
    close.run(1);
    EXPECT_EQ(outcome_words(close.outcome), "error unchanged 70 init:mclose");
    ASSERT_EQ(close.requests.size(), 1u);
    EXPECT_EQ(close.last().title, "init:mclose");
    EXPECT_EQ(differences(before, close.snapshot()), std::vector<std::string>{});
  }
  {
    const Undisturbed& reference = undisturbed("MAPLE");
    SampleClose close("MAPLE");
    make_folder_read_only(close, "MAPLE", 1);
    close.run(4);
    expect_undisturbed_messages(close, reference);
    EXPECT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace tq::faults
