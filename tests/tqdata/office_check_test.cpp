// tqdata check: offices built from the samples with one cause of refusal each (two
// at once, and sound clients beside them). The check names what the close would
// say, the office is byte for byte as it was afterwards, and the close of each
// client, run afterwards, ends exactly so.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "close/close_check.h"
#include "close/close_driver.h"
#include "context/close_context.h"
#include "context/close_mark.h"
#include "platform/linux/linux_file_system.h"
#include "records/client_record.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "tests/support/temp_dir.h"
#include "tqdata/client_builder.h"
#include "tqdata/client_source.h"
#include "tqdata/office_check.h"

namespace fs = std::filesystem;

namespace tq::data {
namespace {

// Built from the source directory given at compile time, so the samples are found whatever
// directory the tests run in.
const std::string kSamples = std::string(TQ_SOURCE_DIR) + "/samples/";
using Verdict = CloseCheck::Verdict;
using Change = std::function<void(const test::TempDir&, const std::string&)>;

// Accepts every default of the close, as the check does, and keeps the last message.
class DefaultsOperator : public Operator {
 public:
  Answer message_box(const std::string& text, const std::string&, Buttons buttons, Icon) override {
    // Overwritten by each message, so after run_close it holds the final one, which the tests
    // compare with what the check foretold.
    last = text;
    return buttons == Buttons::kYesNo ? Answer::kYes : Answer::kOk;
  }
  std::string input_box(const std::string&, const std::string&,
                        const std::string& default_text) override {
    // Returning the offered text is what accepting the default means; an empty answer would be a
    // different reply.
    return default_text;
  }
  void beep() override {}
  DialogEnd run_dialog(const DialogLayout&, DialogHandler&) override {
    return DialogEnd::kCancelled;
  }
  std::string last;
};

// Takes the text up to the first CR LF. Without one, find gives npos and substr returns the whole
// text.
std::string first_line(const std::string& text) {
  return trim(text.substr(0, text.find("\r\n")));
}

// Reads the whole file, lets change work on the bytes in memory and writes them all back. Since
// each call starts from what is on disk, several edits of one file add up.
void edit(const test::TempDir& dir, const std::string& file,
          const std::function<void(std::vector<std::uint8_t>&)>& change) {
  auto bytes = dir.read(file);
  change(bytes);
  dir.write(file, bytes);
}

// Returns a Change to be run later, once the client has been built. The balance is captured by
// value because the table of cases holds the function long after this call has returned; the inner
// lambda may capture by reference, as edit runs it at once.
Change journal_balance(double balance) {
  return [=](const test::TempDir& dir, const std::string& code) {
    edit(dir, code + "/GLTRAN.CTL", [&](auto& b) { put_f64(b, control::kBalance, balance); });
  };
}
Change report_flags(const char* flags) {
  return [=](const test::TempDir& dir, const std::string& code) {
    edit(dir, code + "/GLTRAN.CTL", [&](auto& b) { put_text(b, control::kReportFlags, flags); });
  };
}
// Overwrites exactly as many bytes as text has, so the caller sets the width: six blanks clear a
// field of six characters, and "133126" at offset 120 gives the processing date a month 13. The
// pointer itself is captured, so text must outlive the Change, as a string literal does.
Change client_field(std::size_t offset, const char* text) {
  return [=](const test::TempDir& dir, const std::string& code) {
    edit(dir, code + "/CLIENT",
         [&](auto& b) { put_text(b, offset, std::string_view(text).size(), text); });
  };
}
// Month and day form one number, month times 100 plus day: 1331 stands for month 13, day 31.
Change fiscal_year_end(std::int16_t mmdd) {
  return [=](const test::TempDir& dir, const std::string& code) {
    edit(dir, code + "/CLIENT", [&](auto& b) { put_i16(b, client1::kFiscalYearEnd, mmdd); });
  };
}
// Entries count from 1, so entry 2 starts one entry length into COA.NDX. The record number is
// stored as given, with no check of its range, which is how the cases get entries past the end,
// below zero or named twice.
Change index_entry_names(std::size_t entry, std::int16_t record) {
  return [=](const test::TempDir& dir, const std::string& code) {
    edit(dir, code + "/COA.NDX", [&](auto& b) {
      put_i16(std::span(b).subspan((entry - 1) * index_entry::kLength), index_entry::kRecordNumber,
              record);
    });
  };
}
// Writes the mark of an unfinished close as a whole file. What the next close does depends on this
// text: refuse, start afresh or finish the earlier close.
Change mark(const std::string& text) {
  return [=](const test::TempDir& dir, const std::string& code) {
    dir.write_text(code + "/.CLOSING", text);
  };
}
// Runs the two changes in order, and both may touch the same file: the second edit reads what the
// first one wrote. The changes are copied into the result, so temporaries may be passed.
Change both(const Change& first, const Change& second) {
  return [=](const test::TempDir& dir, const std::string& code) {
    first(dir, code);
    second(dir, code);
  };
}

// An offset in the whole CLIENT file: past all of record 1, then 94 bytes into the next record.
constexpr std::size_t kCapitalOffset = client1::kLength + 94;  // record 2

// One office with one client: the sample it is built from, what is done to it, and what both the
// check and the close must then say. A null change leaves the sample as built, and refusal is
// empty unless the verdict is kRefused.
struct Case {
  const char* what;
  const char* sample;
  Change change;
  Verdict verdict;
  std::optional<Refusal> refusal;
  const char* headline;  // the start of the check's headline; "" for ready
};

// The rows with a mark differ in how far the earlier close came. A start text alone means that
// nothing was committed, so the client is ready and the mark is cleared; with a commit text after
// it the next close has to finish that work. Rows with two causes fix the order in which causes
// are reported.
const Case kCases[] = {
    {"sound 12-period client", "MAPLE", nullptr, Verdict::kReady, {}, ""},
    {"sound 13-period client", "CEDAR", nullptr, Verdict::kReady, {}, ""},
    {"journal out of balance", "MAPLE", journal_balance(12.5), Verdict::kRefused,
     Refusal::kJournalOutOfBalance, "Journal is out of balance by        12.50."},
    {"payroll not updated", "DEMO", report_flags("PPPPPPPP      P    P"), Verdict::kRefused,
     Refusal::kPayrollNotUpdated, "You must update the Employee/Payee files first"},
    {"no capital closing account", "MAPLE", client_field(kCapitalOffset, "      "),
     Verdict::kRefused, Refusal::kCapitalAccountMissing,
     "You must enter the Capital Closing Account"},
    {"processing date no date", "MAPLE", client_field(120, "133126"), Verdict::kRefused,
     Refusal::kProcessingDateNoDate, "The processing date \"13/31/26\" is not a date"},
    {"fiscal year-end no month", "MAPLE", fiscal_year_end(1331), Verdict::kRefused,
     Refusal::kFiscalYearEndNoMonth, "The fiscal year-end 1331 is not a month and day"},
    {"13-period date no period end", "CEDAR", client_field(120, "041526"), Verdict::kRefused,
     Refusal::kNoPeriodEnd, "The processing date 04/15/26 is not the end of a period"},
    {"damaged books, two findings", "MAPLE",
     both(index_entry_names(2, 90), index_entry_names(4, 1)), Verdict::kRefused,
     Refusal::kDamagedBooks, "The books of this client are damaged"},
    {"unfinished close of the old kind", "MAPLE", mark("CHECK.CTL none\r\n"), Verdict::kRefused,
     Refusal::kLastCloseUnfinished, "The last close of this client did not finish"},
    {"interrupted before its commit",
     "MAPLE",
     mark(close_mark_start_text("MAPLE", std::nullopt, std::nullopt)),
     Verdict::kReady,
     {},
     ""},
    {"interrupted after its commit",
     "MAPLE",
     mark(close_mark_start_text("MAPLE", std::nullopt, std::nullopt) +
          close_mark_commit_text({}, {}, "04", "053126")),
     Verdict::kFinishesClose,
     {},
     ""},
    {"prior is a file", "MAPLE",
     [](const test::TempDir& dir, const std::string& code) {
       dir.write_text(code + "/prior", "not a folder");
     },
     Verdict::kRefused, Refusal::kPriorNotAFolder, "The folder MAPLE\\prior is not a plain folder"},
    {"prior a link that leads nowhere", "MAPLE",
     [](const test::TempDir& dir, const std::string& code) {
       // The target does not exist, so a lookup that follows the link finds nothing there. The
       // case demands that the link itself is noticed.
       fs::create_symlink(dir.at("nowhere"), dir.at(code + "/prior"));
     },
     Verdict::kRefused, Refusal::kPriorNotAFolder, "The folder MAPLE\\prior is not a plain folder"},
    {"period backup is a link", "MAPLE",
     [](const test::TempDir& dir, const std::string& code) {
       // The backup name leads back to the client's own GLCOA, so a copy written through the link
       // would land on its source.
       fs::create_symlink(dir.at(code + "/GLCOA"), dir.at(code + "/GLCOA04"));
     },
     Verdict::kRefused, Refusal::kFileNotWritable,
     "The file MAPLE\\GLCOA04 is a link to another place"},
    // Two causes: the close meets the damage first, then the balance.
    {"damaged and out of balance", "MAPLE", both(index_entry_names(3, -2), journal_balance(-1)),
     Verdict::kRefused, Refusal::kDamagedBooks, "The books of this client are damaged"},
    {"out of balance and payroll not updated", "DEMO",
     both(journal_balance(3), report_flags("PPPPPPPP")), Verdict::kRefused,
     Refusal::kJournalOutOfBalance, "Journal is out of balance by"},
};

class OfficeCheckCases : public ::testing::TestWithParam<Case> {};

// Checks first and closes afterwards, because a close changes the client. The snapshot is taken
// after the planned change and compared before run_close, so a difference can come just from the
// check.
TEST_P(OfficeCheckCases, NameWhatTheCloseThenDoes) {
  const Case& c = GetParam();
  test::TempDir dir;
  const std::string code =
      build_client(read_client_source(kSamples + c.sample + ".client"), dir.path());
  // build_client returns the client's path; its last component is the code by which the changes
  // and run_close name the client.
  const std::string name = fs::path(code).filename().string();
  // A row with nullptr gives an empty std::function, which tests false here and would throw if it
  // were called.
  if (c.change) c.change(dir, name);
  const auto before = dir.tree();

  const OfficeCheck checked = check_office({dir.path()});
  // The next line takes the first client, so any other number has to end the test here.
  ASSERT_EQ(checked.clients.size(), 1u);
  const CloseCheck& check = checked.clients[0].check;
  EXPECT_EQ(dir.tree(), before) << "the check changed the office";
  EXPECT_EQ(check.verdict, c.verdict) << check_text(checked);
  if (c.refusal) {
    EXPECT_EQ(check.outcome.refusal, *c.refusal) << check_text(checked);
  }
  EXPECT_TRUE(check.headline.starts_with(c.headline)) << check.headline;
  // A mark of a close stopped before its commit is cleared away by the next close.
  EXPECT_EQ(check.clears_unfinished,
            c.verdict == Verdict::kReady && dir.exists(name + "/.CLOSING"));
  // Status 0 is kept for a client that is ready. One whose earlier close must still be finished
  // gives 1, as a refused one does.
  EXPECT_EQ(check_status(checked), c.verdict == Verdict::kReady ? 0 : 1);

  LinuxFileSystem files(dir.path());
  DefaultsOperator ui;
  Platform platform{files, ui};
  LibraryValues lib;
  const CloseOutcome closed = run_close(platform, lib, name);
  switch (c.verdict) {
    case Verdict::kReady:
      EXPECT_EQ(closed.end, CloseEnd::kCompleted) << ui.last;
      // The six characters at offset 120 are the processing date, the field that client_field(120,
      // ...) damages in other rows. After a completed close it must be the date the check
      // announced.
      EXPECT_EQ(trim(dir.read_text(name + "/CLIENT").substr(120, 6)), check.new_processing_date);
      break;
    case Verdict::kFinishesClose:
      // The close ends as kRecovered rather than kCompleted, which tells finishing the earlier
      // close from carrying out a new one.
      EXPECT_EQ(closed.end, CloseEnd::kRecovered) << ui.last;
      break;
    default:
      // For a refusal the close must agree with the check in full: the same outcome, the headline
      // as the first line of its last message, and the same message as a whole.
      EXPECT_EQ(closed, check.outcome) << ui.last;
      EXPECT_EQ(first_line(ui.last), check.headline);
      EXPECT_EQ(ui.last, check.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, OfficeCheckCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p != '\0'; ++p) {
                             // GoogleTest does not accept blanks or hyphens in a test name, so
                             // "sound 12-period client" becomes "sound_12_period_client". The cast
                             // is needed because isalnum is undefined for negative char values.
                             // Names must also stay distinct after this replacement.
                             name += std::isalnum(static_cast<unsigned char>(*p)) != 0 ? *p : '_';
                           }
                           return name;
                         });

// Damaged books: the line names the first damage as the close does, every other one
// on a line of its own; JSON lists them all.
TEST(OfficeCheck, EveryDamageIsNamed) {
  test::TempDir dir;
  build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  index_entry_names(2, 90)(dir, "MAPLE");
  // Entry 1 of the sample already names record 1, so this makes entry 4 a duplicate, beside entry
  // 2, which now points past the end.
  index_entry_names(4, 1)(dir, "MAPLE");
  const OfficeCheck checked = check_office({dir.at("MAPLE")});
  ASSERT_EQ(checked.clients[0].check.damage.size(), 2u);
  const std::string text = check_text(checked);
  EXPECT_NE(text.find("refused: The books of this client are damaged -- Entry 2 of COA.NDX names "
                      "record 90, past the end of GLCOA"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  also: Entries 1 and 4 of COA.NDX both name record 1 of GLCOA.\n"),
            std::string::npos)
      << text;
  // The summary counts clients and not findings: two damages in one client still give
  // damaged-books 1.
  EXPECT_NE(text.find("\nready 0, refused 1 (damaged-books 1)\n"), std::string::npos) << text;
  const auto json = nlohmann::json::parse(check_json(checked));
  EXPECT_EQ(json["clients"][0]["damage"].size(), 2u);
  EXPECT_EQ(json["clients"][0]["refusal"], "damaged-books");
  EXPECT_EQ(json["summary"]["reasons"]["damaged-books"], 1);
}

// An office of several clients, found by the scan or by "clientpaths": one line
// each, in the list's order, and the summary by reason.
TEST(OfficeCheck, AnOfficeIsCheckedClientByClient) {
  test::TempDir dir;
  for (const char* sample : {"MAPLE", "DEMO", "HARBR"}) {
    build_client(read_client_source(kSamples + sample + ".client"), dir.path());
  }
  // HARBR alone is put out of balance, so sound and refused clients stand side by side in one
  // report.
  journal_balance(5)(dir, "HARBR");
  const auto before = dir.tree();
  const OfficeCheck scanned = check_office({dir.path()});
  EXPECT_EQ(dir.tree(), before) << "the scan left a clientpaths or changed a client";
  ASSERT_EQ(scanned.clients.size(), 3u);
  // DEMO comes first although MAPLE was built before it, so the order does not follow the order of
  // creation.
  EXPECT_EQ(scanned.clients[0].code, "DEMO");
  const std::string text = check_text(scanned);
  EXPECT_NE(text.find("DEMO   Demonstration Supply Company  ready: closes period 12, new "
                      "processing date 01/31/27; clears QTD payroll; clears YTD payroll and "
                      "payee amounts; erases YTD detail; removes terminated employees\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("MAPLE  Maple Street Bakery           ready: closes period 04, new "
                      "processing date 05/31/26\n"),
            std::string::npos)
      << text;
  // The leading line break makes sure that the summary starts a line of its own.
  EXPECT_NE(text.find("\nready 2, refused 1 (journal-out-of-balance 1)\n"), std::string::npos)
      << text;
  // One refused client among three is enough for status 1.
  EXPECT_EQ(check_status(scanned), 1);

  // A clientpaths names the clients instead; blank lines name none.
  dir.write_text("clientpaths", "MAPLE * Maple Street Bakery\r\n\r\nHARBR * Harbor\r\n");
  const OfficeCheck listed = check_office({dir.path()});
  // DEMO still has its folder but is not named in the file, so it is left out. HARBR comes first
  // although the file names MAPLE before it.
  ASSERT_EQ(listed.clients.size(), 2u);
  EXPECT_EQ(listed.clients[0].code, "HARBR");
}

// When the check itself cannot run it says why (status 2 in the tool).
TEST(OfficeCheck, TroubleIsAnError) {
  test::TempDir dir;
  EXPECT_THROW(check_office({dir.at("nowhere")}), std::runtime_error);
  // This has to run before build_client: the directory exists but is still empty, which sets this
  // trouble apart from the missing directory above.
  EXPECT_THROW(check_office({dir.path()}), std::runtime_error);  // no clients
  build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  dir.mkdir("clientpaths");  // no file to read: the scan finds the clients
  EXPECT_EQ(check_office({dir.path()}).clients.size(), 1u);
}

// Another close holding the client: the check only looks at its lock, and the
// close beside it is refused as the check said.
TEST(OfficeCheck, ALockHeldElsewhereIsNamedAndNotTaken) {
  test::TempDir dir;
  build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  LinuxFileSystem files(dir.path());
  // The lock lasts as long as this object, so it must stay alive until the close at the end of the
  // test has been refused.
  const auto held = files.try_lock("MAPLE\\.CLOSELOCK");
  ASSERT_TRUE(held);
  const CloseCheck check = check_close(files, "MAPLE");
  EXPECT_EQ(check.outcome.refusal, Refusal::kClientBeingClosed);
  EXPECT_EQ(check.headline, "This client is being closed at this moment");
  // The check must leave the lock file in place, since the other close still relies on it.
  EXPECT_TRUE(dir.exists("MAPLE/.CLOSELOCK"));

  DefaultsOperator ui;
  Platform platform{files, ui};
  LibraryValues lib;
  // Compares the whole outcome, so the close has to be turned away for the very cause the check
  // gave, without waiting for the lock.
  EXPECT_EQ(run_close(platform, lib, "MAPLE"), check.outcome);
}

// A file another program holds: the close would wait for it; the check says so at
// once, and says ready once it is let go.
TEST(OfficeCheck, AFileHeldElsewhereIsNamed) {
  test::TempDir dir;
  build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  const auto before = dir.tree();
  LinuxFileSystem files(dir.path());
  {
    // Open inside a block of its own: the file is let go at the closing brace, and the later check
    // must find the client ready. Even a reader that shares the file counts as holding it.
    const auto reader =
        files.open("MAPLE\\GLCOA", Access::kRead, Share::kShared, Creation::kOpenExisting);
    const OfficeCheck checked = check_office({dir.path()});
    const CloseCheck& check = checked.clients.at(0).check;
    EXPECT_EQ(check.verdict, Verdict::kHeldFile) << check_text(checked);
    // A held file is no refusal. The outcome is that of a close whose operator gave up at the
    // question whether to try again.
    EXPECT_EQ(check.outcome, CloseOutcome::cancelled(Question::kHeldFile));
    EXPECT_EQ(check.headline, trim(std::string(kLockRetryText)));
    EXPECT_EQ(check.detail, "MAPLE\\GLCOA.");  // as the close names it
  }
  EXPECT_EQ(check_office({dir.path()}).clients.at(0).check.verdict, Verdict::kReady);
  // Covers both checks, the one made while the file was held and the one after it.
  EXPECT_EQ(dir.tree(), before);
}

// A lock file left behind by a close that is gone holds nothing: ready, and the
// file stays as it is.
TEST(OfficeCheck, ALockFileLeftBehindIsFree) {
  test::TempDir dir;
  build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  // An empty file that nobody has locked: its presence alone must not count as a lock, or a close
  // that broke off would block the client for good.
  dir.write_text("MAPLE/.CLOSELOCK", "");
  const auto before = dir.tree();
  LinuxFileSystem files(dir.path());
  EXPECT_EQ(check_close(files, "MAPLE").verdict, Verdict::kReady);
  EXPECT_EQ(dir.tree(), before);
}

}  // namespace
}  // namespace tq::data
