// The record tool: the dump of every record kind of the demonstration client is
// pinned, damaged files dump with marks, and the comparison shows changed fields.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/tqdata/client_builder.h"
#include "host/tqdata/client_source.h"
#include "host/tqdata/record_report.h"
#include "records/fields.h"
#include "records/packed_amount.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace tq::data {
namespace {

const std::string kSamples = std::string(TQ_SOURCE_DIR) + "/samples/";
const std::string kExpected = std::string(TQ_SOURCE_DIR) + "/tests/tqdata/expected/";

// A file that cannot be opened reads as an empty string here, where TempDir::read throws.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares with the pinned text; TQ_UPDATE_EXPECTED=1 rewrites it instead.
void expect_pinned(const std::string& name, const std::string& actual) {
  const std::string path = kExpected + name;
  // Only the presence of the variable counts, so an empty value or 0 also rewrites. The test then
  // passes without comparing anything.
  if (std::getenv("TQ_UPDATE_EXPECTED") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  // A missing pinned file reads as empty and so fails against any dump that has text.
  EXPECT_EQ(read_file(path), actual) << "dump of " << name << " differs from " << path;
}

TEST(SampleSources, EveryBundledClientBuildsAndBalances) {
  for (const auto& entry : fs::directory_iterator(kSamples)) {
    if (entry.path().extension() != ".client") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const ClientSource client = read_client_source(entry.path().string());
    // Debits and credits carry opposite signs, so a balanced set of rows sums to zero. The checks
    // allow 0.001 because sums of doubles need not come out exactly zero.
    double journal = 0, history = 0, current = 0;
    for (const auto& row : client.journal) journal += row.amount;
    for (const auto& row : client.accounts) {
      // Only accounts whose type codes contain R enter the two balance sums; the others are
      // skipped.
      if (row.type_codes.find('R') == std::string::npos) continue;
      // The first history amount is the latest balance. An account without history counts as zero,
      // since front() on an empty list is undefined.
      history += row.history.empty() ? 0 : row.history.front();
      current += row.debits + row.credits + row.adjustments;
    }
    EXPECT_NEAR(journal, 0, 0.001);
    EXPECT_NEAR(history, 0, 0.001) << "latest balances do not sum to zero";
    EXPECT_NEAR(current, 0, 0.001) << "period amounts do not sum to zero";
    // A new directory for each sample, so no build meets files left by the one before.
    test::TempDir dir;
    EXPECT_NO_THROW(build_client(client, dir.path()));
  }
}

TEST(RecordDump, OneDumpPerRecordKindIsPinned) {
  test::TempDir dir;
  // build_client returns the path of the client's own directory, below the one it was given.
  const std::string client = build_client(read_client_source(kSamples + "DEMO.client"), dir.path());
  for (const char* name : {"CLIENT", "GLTRAN.CTL", "GLTRAN", "COA.NDX", "GLCOA", "TQCIP",
                           "EMPLOYEE.FIL", "PAYEE.FIL"}) {
    expect_pinned(std::string(name) + ".txt", dump_path(client + "/" + name));
  }
}

TEST(RecordDump, DamagedFilesDumpWithMarks) {
  test::TempDir dir;
  const std::string client = build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  // Chart of accounts cut inside its last record; index entries with record
  // number 0, a negative one and one past the end; a hundredths byte above 99.
  fs::resize_file(client + "/GLCOA", 213 * 12 + 100);
  // An index entry takes 8 bytes with its record number in the last two, so entry 1 has it at byte
  // 8 * 1 + 6 = 14. Entry 0 is left as built.
  auto index = dir.read("MAPLE/COA.NDX");
  put_i16(index, 8 * 1 + 6, 0);
  put_i16(index, 8 * 2 + 6, -4);
  put_i16(index, 8 * 3 + 6, 40);
  dir.write("MAPLE/COA.NDX", index);
  // Read after the cut above, so writing it back keeps the short length of 213 * 12 + 100 = 2656
  // bytes.
  auto accounts = dir.read("MAPLE/GLCOA");
  // The amount at byte 78 of the first record keeps its hundredths in its fifth byte. With 150
  // there, a whole part of 27000 dumps as 27000 + 1.50, which is the 27001.50 expected below,
  // marked with "!".
  accounts[78 + 4] = 150;
  dir.write("MAPLE/GLCOA", accounts);
  // A client file of 10 bytes and a control record counting more entries than exist.
  dir.write("MAPLE/CLIENT", std::vector<std::uint8_t>(10, 'A'));
  auto control = dir.read("MAPLE/GLTRAN.CTL");
  // The count of valid entries is the 16-bit number at the start of the control record; 30 is more
  // than the 22 the journal holds.
  put_i16(control, 0, 30);
  dir.write("MAPLE/GLTRAN.CTL", control);

  // Given a directory, dump_path covers every damaged file in one text. The checks look for single
  // marks, so the rest of the layout may change without breaking this test.
  const std::string dump = dump_path(client);
  EXPECT_NE(dump.find("[short record: 100 of 213 bytes]"), std::string::npos);
  EXPECT_NE(dump.find("[no record (entry not in use)]"), std::string::npos);
  EXPECT_NE(dump.find("[negative record number]"), std::string::npos);
  // The short last record counts as one: 12 whole and 1 cut make 13, and entry 40 lies beyond
  // them.
  EXPECT_NE(dump.find("[points past the end of GLCOA (13 records)]"), std::string::npos);
  EXPECT_NE(dump.find("27001.50!"), std::string::npos);
  EXPECT_NE(dump.find("short file: 10 of 302 bytes"), std::string::npos);
  EXPECT_NE(dump.find("counts 30 valid entries; the file holds only 22"), std::string::npos);
}

TEST(RecordDump, EmptyAndUnknownFiles) {
  test::TempDir dir;
  dir.write("X/GLCOA", {});
  dir.write_text("X/notes.txt", "hello");
  const std::string dump = dump_path(dir.at("X"));
  EXPECT_NE(dump.find("== GLCOA (chart of accounts, 0 bytes, 0 records)\n(no records)"),
            std::string::npos);
  EXPECT_NE(dump.find("== notes.txt (other file, 5 bytes)"), std::string::npos);
}

// Builds the same client twice and edits only the second copy: one amount changed, one file added,
// one removed. The whole report is compared, so an unchanged field showing up in it would fail the
// test.
TEST(RecordCompare, ShowsOnlyChangedFields) {
  test::TempDir dir;
  const auto source = read_client_source(kSamples + "CEDAR.client");
  build_client(source, dir.at("before"));
  build_client(source, dir.at("after"));
  auto accounts = dir.read("after/CEDAR/GLCOA");
  const auto amount = encode_amount(15500.25);
  // Overwrites just the encoded amount in place, so the file stays at 1917 bytes, nine records of
  // 213.
  std::copy(amount.begin(), amount.end(), accounts.begin() + 78);  // account 1000, history 1
  dir.write("after/CEDAR/GLCOA", accounts);
  dir.write_text("after/CEDAR/arinvi.fil", "");
  fs::remove(dir.at("after/CEDAR/GLTRAN"));

  const std::string changes = compare_directories(dir.at("before/CEDAR"), dir.at("after/CEDAR"));
  // The files come in order of name without regard to case: arinvi.fil stands before GLCOA, though
  // a byte order would put capitals first.
  EXPECT_EQ(changes,
            "arinvi.fil: new file\n"
            "GLCOA (chart of accounts): 1917 -> 1917 bytes\n"
            "rec  key   field                before     after\n"
            "---  ----  -----------------  --------  --------\n"
            "  1  1000  balance history 1  15200.00  15500.25\n"
            "GLTRAN: removed\n");
  EXPECT_EQ(compare_directories(dir.at("before/CEDAR"), dir.at("before/CEDAR")), "no changes\n");
}

TEST(SampleSources, ErrorsNameTheLine) {
  // The inner catch checks the message and throws again, so that EXPECT_THROW can still check the
  // type. The bad amount stands on the fourth line of the text, hence the 4 in the message.
  EXPECT_THROW(
      {
        try {
          parse_client_source("[client]\ncode: X\n[accounts]\n1000 | Cash | R | abc\n", "x.client");
        } catch (const SourceError& e) {
          EXPECT_STREQ(e.what(), "x.client:4: not an amount: \"abc\"");
          throw;
        }
      },
      SourceError);
  // A client section without a code is refused even though it has a name.
  EXPECT_THROW(parse_client_source("[client]\nname: no code\n", "y.client"), SourceError);
}

}  // namespace
}  // namespace tq::data

namespace tq::data {
namespace {

// A real close of the bakery through the host: its chart of accounts afterwards is
// pinned, so the spreading of its three prior-period adjustments (samples/README.md
// walks through them) is checked to the cent.
TEST(SampleClose, BakeryAdjustmentsLandInTheirPeriods) {
  const std::string host = std::string(TQ_BINARY_DIR) + "/tqhost";
  // The host is a separate program, so a build without it skips this test instead of failing it.
  if (!fs::exists(host)) GTEST_SKIP() << "tqhost not built";
  test::TempDir dir;
  build_client(read_client_source(kSamples + "MAPLE.client"), dir.path());
  // One scripted answer per line for the dialogs of the close.
  dir.write_text("answers", "OK\nOK\nOK\nOK\n");
  // Input comes from /dev/null, so the host cannot wait on a terminal, and both output streams are
  // dropped. Only the exit status and the files left behind are checked.
  const std::string command = host + " -C " + dir.path() + " --script " + dir.at("answers") +
                              " close MAPLE </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  expect_pinned("MAPLE-closed-GLCOA.txt", dump_path(dir.at("MAPLE/GLCOA")));
}

}  // namespace
}  // namespace tq::data
