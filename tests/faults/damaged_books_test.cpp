// Damaged books are refused before the close changes anything: one table of
// damaged files, each run as a whole close of the demonstration client (which is
// refused with its message before any question, the office byte for byte as it
// was) and dumped by the record tool (which marks the same damage). Beside them the
// neighbours that are no damage and close as always.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <utility>

#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "tests/faults/sample_close.h"
#include "tqdata/record_dump.h"

namespace tq::faults {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Damage = std::function<void(const test::TempDir&)>;

// Entry n (from 1) of an index of DEMO names `record`.
Damage entry(const std::string& index, std::size_t n, std::int16_t record) {
  return [=](const test::TempDir& dir) {
    auto bytes = dir.read("DEMO/" + index);
    put_i16(std::span(bytes).subspan((n - 1) * index_entry::kLength, index_entry::kLength),
            index_entry::kRecordNumber, record);
    dir.write("DEMO/" + index, bytes);
  };
}

Damage missing(std::vector<std::string> names) {
  return [names = std::move(names)](const test::TempDir& dir) {
    for (const auto& name : names) std::filesystem::remove(dir.at("DEMO/" + name));
  };
}

Damage emptied(std::vector<std::string> names) {
  return [names = std::move(names)](const test::TempDir& dir) {
    for (const auto& name : names) dir.write("DEMO/" + name, {});
  };
}

Damage journal_balance(double balance) {
  return [=](const test::TempDir& dir) {
    auto bytes = dir.read("DEMO/GLTRAN.CTL");
    put_f64(bytes, control::kBalance.offset, balance);
    dir.write("DEMO/GLTRAN.CTL", bytes);
  };
}

// Line n of the journal holds `amount`; a line past the end is added.
Damage journal_amount(std::size_t n, double amount) {
  return [=](const test::TempDir& dir) {
    auto bytes = dir.read("DEMO/GLTRAN");
    bytes.resize(std::max(bytes.size(), n * journal::kLength), ' ');
    put_f64(std::span(bytes).subspan((n - 1) * journal::kLength, journal::kLength),
            journal::kAmount.offset, amount);
    dir.write("DEMO/GLTRAN", bytes);
  };
}

Damage both(Damage first, Damage second) {
  return [first = std::move(first), second = std::move(second)](const test::TempDir& dir) {
    first(dir);
    second(dir);
  };
}

struct DamageCase {
  const char* what;
  Damage damage;
  // The line of the refusal that names the damage, and any line after it; empty
  // when the books are sound and the close runs to its end.
  std::string finding;
  std::string file;  // the file the record tool marks
  std::string mark;  // and how; damage unless the close runs
};

void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.what;
}

std::string refusal(const std::string& finding) {
  return "   The books of this client are damaged    \r\n" + finding +
         "\r\nNothing has been changed. Repair the books before you close this client.\r\n"
         "Click OK to return to menu";
}

class DamagedBooks : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBooks, AreRefusedBeforeAnyChangeAndMarkedByTheRecordTool) {
  const DamageCase& c = GetParam();
  SampleClose close("DEMO");
  c.damage(close.dir);
  close.before = close.snapshot();

  const data::Dump dump = data::dump(close.dir.at("DEMO/" + c.file), {});
  EXPECT_NE(dump.output.find(c.mark), std::string::npos) << dump.output;
  EXPECT_EQ(dump.damaged, !c.finding.empty()) << dump.output;

  if (c.finding.empty()) {
    close.run(4);
    EXPECT_TRUE(close.script_finished) << close.mismatch;
    EXPECT_EQ(outcome_words(close.outcome), "completed");
    return;
  }
  close.run(1);
  EXPECT_TRUE(close.mismatch.empty()) << close.mismatch;
  EXPECT_EQ(outcome_words(close.outcome), "refused damaged-books");
  ASSERT_EQ(close.requests.size(), 1u) << "asked before it refused";
  EXPECT_EQ(close.last().title, "CLOSE CURRENT PERIOD FOR: DEMO");
  EXPECT_EQ(close.last().buttons, "OK");
  EXPECT_EQ(close.last().text, refusal(c.finding));
  // Not a byte changed, and nothing created: not even the files the openings
  // would have made empty.
  EXPECT_EQ(differences(close.before, close.snapshot()), std::vector<std::string>{});
  EXPECT_EQ(close.held_files(), std::vector<std::string>{});
}

// DEMO: 21 journal lines, 15 accounts, 5 cash-flow lines, 3 employees, 2 payees,
// each index naming its records 1, 2, ... in order.
const DamageCase kCases[] = {
    // index entries naming a record that is not there, or another entry's
    {"an account entry naming the record of an earlier entry", entry("COA.NDX", 3, 1),
     "Entries 1 and 3 of COA.NDX both name record 1 of GLCOA.", "COA.NDX",
     "[names the same record as entry 1]"},
    {"an account entry far past the end of the chart", entry("COA.NDX", 3, 40),
     "Entry 3 of COA.NDX names record 40, past the end of GLCOA (15 records).", "COA.NDX",
     "[points past the end of GLCOA (15 records)]"},
    {"the last account entry one record past the end", entry("COA.NDX", 15, 16),
     "Entry 15 of COA.NDX names record 16, past the end of GLCOA (15 records).", "COA.NDX",
     "[points past the end of GLCOA (15 records)]"},
    {"an account entry of the largest record number", entry("COA.NDX", 1, 32767),
     "Entry 1 of COA.NDX names record 32767, past the end of GLCOA (15 records).", "COA.NDX",
     "[points past the end of GLCOA (15 records)]"},
    {"a cash-flow entry naming a negative record", entry("CIP.NDX", 2, -4),
     "Entry 2 of CIP.NDX names record -4 of TQCIP, below its first record.", "CIP.NDX",
     "[negative record number]"},
    {"two cash-flow entries naming one record", entry("CIP.NDX", 5, 4),
     "Entries 4 and 5 of CIP.NDX both name record 4 of TQCIP.", "CIP.NDX",
     "[names the same record as entry 4]"},
    {"an employee entry naming record 32767", entry("EMPLOYEE.IDX", 1, 32767),
     "Entry 1 of EMPLOYEE.IDX names record 32767, past the end of EMPLOYEE.FIL (3 records).",
     "EMPLOYEE.IDX", "[points past the end of EMPLOYEE.FIL (3 records)]"},
    {"an employee entry of the smallest record number", entry("EMPLOYEE.IDX", 3, -32768),
     "Entry 3 of EMPLOYEE.IDX names record -32768 of EMPLOYEE.FIL, below its first record.",
     "EMPLOYEE.IDX", "[negative record number]"},
    {"two payee entries naming one record", entry("PAYEE.IDX", 2, 1),
     "Entries 1 and 2 of PAYEE.IDX both name record 1 of PAYEE.FIL.", "PAYEE.IDX",
     "[names the same record as entry 1]"},
    {"a payee entry past the end", entry("PAYEE.IDX", 2, 3),
     "Entry 2 of PAYEE.IDX names record 3, past the end of PAYEE.FIL (2 records).", "PAYEE.IDX",
     "[points past the end of PAYEE.FIL (2 records)]"},
    {"an index whose record file is missing", missing({"PAYEE.FIL"}),
     "Entry 1 of PAYEE.IDX names record 1, past the end of PAYEE.FIL (0 records).\r\n"
     "(1 more found besides; tqdata dump marks them all.)",
     "PAYEE.IDX", "[points past the end of PAYEE.FIL (no such file)]"},
    // an index or the control file missing beside its records
    {"the account index missing", missing({"COA.NDX"}),
     "COA.NDX is missing, while GLCOA holds 15 records.", "GLCOA",
     "no COA.NDX: the close would roll none of its 15 records"},
    {"the cash-flow index missing", missing({"CIP.NDX"}),
     "CIP.NDX is missing, while TQCIP holds 5 records.", "TQCIP",
     "no CIP.NDX: the close would roll none of its 5 records"},
    {"the employee index missing", missing({"EMPLOYEE.IDX"}),
     "EMPLOYEE.IDX is missing, while EMPLOYEE.FIL holds 3 records.", "EMPLOYEE.FIL",
     "no EMPLOYEE.IDX: the close would roll none of its 3 records"},
    {"the payee index missing", missing({"PAYEE.IDX"}),
     "PAYEE.IDX is missing, while PAYEE.FIL holds 2 records.", "PAYEE.FIL",
     "no PAYEE.IDX: the close would roll none of its 2 records"},
    {"the journal control file missing", missing({"GLTRAN.CTL"}),
     "GLTRAN.CTL is missing, while GLTRAN holds 21 lines.", "GLTRAN",
     "no GLTRAN.CTL: the close would take none of its 21 lines"},
    // amounts that are no number
    {"a journal balance that is not a number", journal_balance(kNaN),
     "The journal balance in GLTRAN.CTL is not a number.", "GLTRAN.CTL",
     "[balance is not a number]"},
    {"an infinite journal balance", journal_balance(-kInf),
     "The journal balance in GLTRAN.CTL is infinite.", "GLTRAN.CTL", "[balance is infinite]"},
    {"an infinite journal line", journal_amount(5, kInf),
     "The amount of line 5 of GLTRAN is infinite.", "GLTRAN", "[amount is infinite]"},
    {"the last journal line counted not a number", journal_amount(21, kNaN),
     "The amount of line 21 of GLTRAN is not a number.", "GLTRAN", "[amount is not a number]"},
    // more than one: the first the close would meet is named
    {"two damages", both(entry("COA.NDX", 2, 99), journal_balance(kNaN)),
     "The journal balance in GLTRAN.CTL is not a number.\r\n"
     "(1 more found besides; tqdata dump marks them all.)",
     "COA.NDX", "[points past the end of GLCOA (15 records)]"},

    // no damage: what the close passes over, and files that are empty or missing
    // together with their records
    {"an account entry of record 0, not in use", entry("COA.NDX", 3, 0), "", "COA.NDX",
     "[no record (entry not in use)]"},
    {"two employee entries of record 0",
     both(entry("EMPLOYEE.IDX", 1, 0), entry("EMPLOYEE.IDX", 2, 0)), "", "EMPLOYEE.IDX",
     "[no record (entry not in use)]"},
    {"no payee files at all", missing({"PAYEE.IDX", "PAYEE.FIL"}), "", "EMPLOYEE.IDX", "E001"},
    {"an empty employee index beside an empty employee file",
     emptied({"EMPLOYEE.IDX", "EMPLOYEE.FIL"}), "", "EMPLOYEE.FIL", "(no records)"},
    {"an empty cash-flow file and its empty index", emptied({"CIP.NDX", "TQCIP"}), "", "TQCIP",
     "(no records)"},
    {"a line past the count that is not a number", journal_amount(22, kNaN), "", "GLTRAN",
     "[stale]"},
};

INSTANTIATE_TEST_SUITE_P(Demo, DamagedBooks, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace tq::faults
