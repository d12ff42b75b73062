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

#include "records/account_record.h"
#include "records/cash_flow_record.h"
#include "records/client_record.h"
#include "records/employee_record.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "records/payee_record.h"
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

// The control record counts `count` journal lines (DEMO holds 21).
Damage journal_count(std::int16_t count) {
  return [=](const test::TempDir& dir) {
    auto bytes = dir.read("DEMO/GLTRAN.CTL");
    put_i16(bytes, control::kEntryCount, count);
    dir.write("DEMO/GLTRAN.CTL", bytes);
  };
}

// The file keeps its first `size` bytes.
Damage cut(const std::string& name, std::size_t size) {
  return [=](const test::TempDir& dir) {
    auto bytes = dir.read("DEMO/" + name);
    bytes.resize(size);
    dir.write("DEMO/" + name, bytes);
  };
}

// One more record at the end of a file: zeros, or a copy of its first record.
Damage appended(const std::string& name, std::size_t record_length, bool zeros) {
  return [=](const test::TempDir& dir) {
    auto bytes = dir.read("DEMO/" + name);
    const Bytes first(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(record_length));
    if (zeros) {
      bytes.resize(bytes.size() + record_length, 0);
    } else {
      bytes.insert(bytes.end(), first.begin(), first.end());
    }
    dir.write("DEMO/" + name, bytes);
  };
}

// Every account of the chart marked deleted, as the chart's maintenance marks them.
Damage all_accounts_deleted() {
  return [](const test::TempDir& dir) {
    auto bytes = dir.read("DEMO/GLCOA");
    for (std::size_t at = 0; at + account::kLength <= bytes.size(); at += account::kLength) {
      put_text(std::span(bytes).subspan(at, account::kLength), account::kDescription,
               "***DELETED***");
    }
    dir.write("DEMO/GLCOA", bytes);
  };
}

// Amount `amount` (from 1) of a packed run of the account's record in DEMO's chart.
Damage account_amount(const std::string& account, PackedField field, std::size_t amount,
                      double value) {
  return [=](const test::TempDir& dir) {
    auto bytes = dir.read("DEMO/GLCOA");
    for (std::size_t at = 0; at + account::kLength <= bytes.size(); at += account::kLength) {
      const auto record = std::span(bytes).subspan(at, account::kLength);
      if (trim_right(text_at(record, account::kNumber)) != account) continue;
      auto amounts = get_amounts<14>(record, field);
      amounts[amount - 1] = value;
      put_amounts(record, field, std::span(amounts).first(field.count));
    }
    dir.write("DEMO/GLCOA", bytes);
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
    // a journal shorter than its control record counts
    {"a count one past the lines held", journal_count(22),
     "GLTRAN.CTL counts 22 lines, while GLTRAN holds 21 lines.", "GLTRAN.CTL",
     "[counts 22 entries; GLTRAN holds only 21]"},
    {"a count far past the lines held", journal_count(32767),
     "GLTRAN.CTL counts 32767 lines, while GLTRAN holds 21 lines.", "GLTRAN",
     "counts 32767 valid entries; the file holds only 21"},
    {"a negative count", journal_count(-1),
     "The journal entry count in GLTRAN.CTL is -1, below zero.", "GLTRAN.CTL",
     "[entry count below zero]"},
    {"the journal deleted", missing({"GLTRAN"}),
     "GLTRAN.CTL counts 21 lines, while there is no GLTRAN.", "GLTRAN.CTL",
     "[counts 21 entries; there is no GLTRAN]"},
    {"the journal emptied", emptied({"GLTRAN"}),
     "GLTRAN.CTL counts 21 lines, while GLTRAN holds 0 lines.", "GLTRAN", "the file holds only 0"},
    {"the journal cut inside its last line", cut("GLTRAN", 20 * journal::kLength + 30),
     "GLTRAN.CTL counts 21 lines, while GLTRAN holds 20 lines and 30 bytes of line 21.", "GLTRAN",
     "[short record: 30 of 54 bytes]"},
    {"the journal cut at the end of a line", cut("GLTRAN", 12 * journal::kLength),
     "GLTRAN.CTL counts 21 lines, while GLTRAN holds 12 lines.", "GLTRAN",
     "the file holds only 12"},
    // record files cut inside a record that an index names, the client file inside
    // one of the two records the close reads
    {"the chart cut inside its last record", cut("GLCOA", 14 * account::kLength + 100),
     "Entry 15 of COA.NDX names record 15 of GLCOA, which is cut short (100 of its 213 bytes).",
     "COA.NDX", "[points to a record cut short (100 of 213 bytes)]"},
    {"the cash-flow file cut inside a record", cut("TQCIP", 3 * cash_flow::kLength + 1),
     "Entry 4 of CIP.NDX names record 4 of TQCIP, which is cut short (1 of its 146 bytes).\r\n"
     "(1 more found besides; tqdata dump marks them all.)",
     "CIP.NDX", "[points to a record cut short (1 of 146 bytes)]"},
    {"the employee file cut inside its last record", cut("EMPLOYEE.FIL", 3 * employee::kLength - 1),
     "Entry 3 of EMPLOYEE.IDX names record 3 of EMPLOYEE.FIL, which is cut short (331 of its 332 "
     "bytes).",
     "EMPLOYEE.IDX", "[points to a record cut short (331 of 332 bytes)]"},
    {"the payee file cut inside its first record", cut("PAYEE.FIL", 200),
     "Entry 1 of PAYEE.IDX names record 1 of PAYEE.FIL, which is cut short (200 of its 290 "
     "bytes).\r\n(1 more found besides; tqdata dump marks them all.)",
     "PAYEE.IDX", "[points to a record cut short (200 of 290 bytes)]"},
    {"the client file cut inside its second record", cut("CLIENT", client1::kLength + 49),
     "CLIENT is cut short: its record 2 holds 49 of its 151 bytes.", "CLIENT",
     "short file: 200 of 302 bytes"},
    // an index or the control file there but without a whole entry
    {"an empty account index", emptied({"COA.NDX"}),
     "COA.NDX is empty, while GLCOA holds 15 records.", "GLCOA",
     "COA.NDX is empty: the close would roll none of its 15 records"},
    {"an account index shorter than one entry", cut("COA.NDX", 5),
     "COA.NDX holds no whole entry (5 of its 8 bytes), while GLCOA holds 15 records.", "GLCOA",
     "COA.NDX holds no whole entry: the close would roll none of its 15 records"},
    {"an empty cash-flow index", emptied({"CIP.NDX"}),
     "CIP.NDX is empty, while TQCIP holds 5 records.", "TQCIP",
     "CIP.NDX is empty: the close would roll none of its 5 records"},
    {"an empty employee index", emptied({"EMPLOYEE.IDX"}),
     "EMPLOYEE.IDX is empty, while EMPLOYEE.FIL holds 3 records.", "EMPLOYEE.FIL",
     "EMPLOYEE.IDX is empty: the close would roll none of its 3 records"},
    {"an empty payee index", emptied({"PAYEE.IDX"}),
     "PAYEE.IDX is empty, while PAYEE.FIL holds 2 records.", "PAYEE.FIL",
     "PAYEE.IDX is empty: the close would roll none of its 2 records"},
    {"an empty journal control file", emptied({"GLTRAN.CTL"}),
     "GLTRAN.CTL is empty, while GLTRAN holds 21 lines.", "GLTRAN",
     "GLTRAN.CTL is empty: the close would take none of its 21 lines"},
    {"a journal control record cut short", cut("GLTRAN.CTL", 20),
     "GLTRAN.CTL holds no whole control record (20 of its 39 bytes), while GLTRAN holds 21 lines.",
     "GLTRAN",
     "GLTRAN.CTL holds no whole control record: the close would take none of its 21 lines"},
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
    {"a count below the lines held", journal_count(12), "", "GLTRAN", "[stale]"},
    {"a line cut short past the count", both(journal_count(12), cut("GLTRAN", 13 * 54 + 20)), "",
     "GLTRAN", "[short record: 20 of 54 bytes; stale]"},
    {"a whole zero record appended to the chart", appended("GLCOA", account::kLength, true), "",
     "COA.NDX", "3900"},
    {"a whole record past the highest the index names",
     appended("TQCIP", cash_flow::kLength, false), "", "CIP.NDX", "CF100"},
    {"an empty index beside a chart of deleted accounts",
     both(all_accounts_deleted(), emptied({"COA.NDX"})), "", "GLCOA", "***DELETED***"},
    {"no index beside a chart of deleted accounts",
     both(all_accounts_deleted(), missing({"COA.NDX"})), "", "GLCOA", "***DELETED***"},
};

INSTANTIATE_TEST_SUITE_P(Demo, DamagedBooks, ::testing::ValuesIn(kCases));

// Amounts that no packed field of the chart can hold once the ledger close has
// rolled, spread, closed or posted them are refused once the date is chosen, before
// the period backups: nothing changed. Beside them amounts up to the
// largest a field holds, which close as always.
struct AmountCase {
  const char* what;
  Damage damage;
  std::string finding;  // empty: the close completes
};

void PrintTo(const AmountCase& c, std::ostream* out) {
  *out << c.what;
}

class AmountsTooLarge : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountsTooLarge, AreRefusedBeforeAnyChange) {
  const AmountCase& c = GetParam();
  SampleClose close("DEMO");
  c.damage(close.dir);
  close.before = close.snapshot();
  close.run(4);
  if (c.finding.empty()) {
    EXPECT_TRUE(close.script_finished) << close.mismatch;
    EXPECT_EQ(outcome_words(close.outcome), "completed");
    return;
  }
  EXPECT_EQ(outcome_words(close.outcome), "refused damaged-books");
  ASSERT_EQ(close.requests.size(), 4u);
  EXPECT_EQ(close.last().title, "CLOSE CURRENT PERIOD FOR: DEMO");
  EXPECT_EQ(close.last().text, refusal(c.finding));
  // Only what a close cancelled at the date leaves too: the empty files the opening
  // of the data files makes where they were missing.
  Snapshot after = close.snapshot();
  std::erase_if(after, [&](const auto& file) {
    return file.second.empty() && !close.before.contains(file.first);
  });
  EXPECT_EQ(differences(close.before, after), std::vector<std::string>{});
  EXPECT_EQ(close.held_files(), std::vector<std::string>{});
}

constexpr const char* kHeld =
    "past what its packed amounts hold (whole units from -2,147,483,648 to 2,147,483,647).";

// DEMO's journal: lines 16 and 17 reverse, 18 and 19 adjust November (accounts 1100
// and 4000), 10, 11, 14 and 15 recur.
const AmountCase kAmountCases[] = {
    {"an adjustment spread past the largest amount", journal_amount(18, 3e9),
     std::string("Line 18 of GLTRAN (PADJ) would take account 1100 (record 2 of GLCOA) ") + kHeld},
    {"a reversing line whose reversal is posted past the largest amount",
     journal_amount(16, -2147483648.5),
     std::string("Line 16 of GLTRAN (REVJ) would take account 6200 (record 13 of GLCOA) ") + kHeld},
    {"a recurring line posted below the smallest amount", journal_amount(11, -3e9),
     std::string("Line 11 of GLTRAN (RECJ) would take account 1000 (record 1 of GLCOA) ") + kHeld},
    {"an account whose own balance and postings grow past the largest amount",
     account_amount("1000", account::kHistory, 1, 2147483000),
     std::string("The amounts of account 1000 (record 1 of GLCOA) would grow ") + kHeld},
    {"the year-end close taking the capital account below the smallest amount",
     account_amount("1000", account::kHistory, 1, 2147480000),
     std::string("The amounts of account 3900 (record 8 of GLCOA) would grow ") + kHeld},
    // no damage
    {"an adjustment up to the largest amount", journal_amount(18, 2e9), ""},
    {"a reversing line of the smallest amount", journal_amount(16, 2147483648.0), ""},
};

INSTANTIATE_TEST_SUITE_P(Demo, AmountsTooLarge, ::testing::ValuesIn(kAmountCases));

}  // namespace
}  // namespace tq::faults
