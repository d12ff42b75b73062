// The disk fills up half-way through a step that rewrites records one by one: the
// records before the failing one are done, the rest are as they were, the steps
// before are complete and the steps after have not run. The error trap says
// "Error  61" under the label of the writing step.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/faults/expectations.h"

namespace tq::faults {
namespace {

constexpr const char* kDiskFull = "Error  61 -- Click OK to exit ";
constexpr std::size_t kAccountLength = 213;

// Fills the disk after `records` whole records have been written to `name`.
void disk_full_after_records(SampleClose& close, const std::string& name, std::size_t length,
                             int records) {
  close.faults.disk_full_after(length * static_cast<std::size_t>(records), close.code + name);
}

Bytes record_of(const Bytes& file, std::size_t number, std::size_t length) {
  const auto begin = std::min(file.size(), (number - 1) * length);
  const auto end = std::min(file.size(), number * length);
  return {file.begin() + static_cast<std::ptrdiff_t>(begin),
          file.begin() + static_cast<std::ptrdiff_t>(end)};
}

// The record numbers of the R-marked accounts in index order: the order in which
// the roll-forward writes them.
std::vector<std::size_t> accounts_rolled(const SampleClose& close) {
  const Bytes& index = file_in(close.before, close.code, "COA.NDX");
  const Bytes& chart = file_in(close.before, close.code, "GLCOA");
  std::vector<std::size_t> records;
  for (std::size_t at = 0; at + 8 <= index.size(); at += 8) {
    const auto number = static_cast<std::int16_t>(index[at + 6] | (index[at + 7] << 8));
    if (number <= 0) continue;
    const Bytes account = record_of(chart, static_cast<std::size_t>(number), kAccountLength);
    if (account.size() == kAccountLength && (account[36] == 'R' || account[47] == 'R')) {
      records.push_back(static_cast<std::size_t>(number));
    }
  }
  return records;
}

struct RollCase {
  std::string sample;
  int written;  // accounts rolled and written before the disk is full; -1: all of them
};

void PrintTo(const RollCase& c, std::ostream* out) {
  *out << c.sample << ", disk full after " << c.written << " accounts";
}

class DiskFullInTheRollForward : public ::testing::TestWithParam<RollCase> {};

TEST_P(DiskFullInTheRollForward, LeavesTheAccountsBeforeRolledAndTheRestAsTheyWere) {
  const RollCase& c = GetParam();
  // Every account rolled: the disk fills up at the capital pass, the first write
  // after the roll-forward.
  SampleClose rolled(c.sample);
  const std::vector<std::size_t> order = accounts_rolled(rolled);
  disk_full_after_records(rolled, "\\GLCOA.", kAccountLength, static_cast<int>(order.size()));
  rolled.run(4);
  expect_trap_message(rolled, 3, "WRITECOA", kDiskFull);
  const Bytes all_rolled = rolled.file("GLCOA");
  const Bytes& before = file_in(rolled.before, rolled.code, "GLCOA");
  for (const std::size_t number : order) {
    const Bytes account = record_of(all_rolled, number, kAccountLength);
    EXPECT_TRUE(std::all_of(account.begin() + 63, account.begin() + 78,
                            [](std::uint8_t b) { return b == 0; }))
        << "account record " << number << " keeps current amounts";
  }

  SampleClose close(c.sample);
  const int written = c.written < 0 ? static_cast<int>(order.size()) : c.written;
  disk_full_after_records(close, "\\GLCOA.", kAccountLength, written);
  close.run(4);
  expect_trap_message(close, 3, "WRITECOA", kDiskFull);

  Bytes expected = before;
  for (int i = 0; i < written; ++i) {
    const std::size_t at = (order[static_cast<std::size_t>(i)] - 1) * kAccountLength;
    std::copy_n(all_rolled.begin() + static_cast<std::ptrdiff_t>(at), kAccountLength,
                expected.begin() + static_cast<std::ptrdiff_t>(at));
  }
  EXPECT_TRUE(close.file("GLCOA") == expected);
  // The journal, control file and client file are still those of the old period.
  for (const char* name : {"GLTRAN", "GLTRAN.CTL", "CLIENT", "COA.NDX"}) {
    EXPECT_TRUE(close.file(name) == file_in(close.before, close.code, name)) << name;
  }
  expect_backups_hold_before(close);
  expect_prior_holds_before(close);
  expect_nothing_held(close);
}

INSTANTIATE_TEST_SUITE_P(Samples, DiskFullInTheRollForward,
                         ::testing::Values(RollCase{"DEMO", 0}, RollCase{"DEMO", 1},
                                           RollCase{"DEMO", 7}, RollCase{"DEMO", -1},
                                           RollCase{"HARBR", 5}, RollCase{"MAPLE", 3},
                                           RollCase{"CEDAR", 2}));

// A step that rewrites the records of one file in record order.
struct RecordCase {
  std::string sample;
  std::string file;  // as the close names it
  std::size_t length;
  int written;          // records written before the disk is full
  std::string title;    // the writing step
  std::string updated;  // the file of an undisturbed close holding the updated records
  std::vector<std::pair<std::string, std::string>> done;  // file, its undisturbed version
  std::vector<std::string> not_yet;                       // files still as before
};

void PrintTo(const RecordCase& c, std::ostream* out) {
  *out << c.sample << c.file << ", disk full after " << c.written << " records";
}

class DiskFullInARecordUpdate : public ::testing::TestWithParam<RecordCase> {};

TEST_P(DiskFullInARecordUpdate, LeavesTheRecordsBeforeUpdatedAndTheRestAsTheyWere) {
  const RecordCase& c = GetParam();
  SampleClose close(c.sample);
  disk_full_after_records(close, c.file, c.length, c.written);
  close.run(4);
  expect_trap_message(close, 3, c.title, kDiskFull);

  const Undisturbed& reference = undisturbed(c.sample);
  std::string name = c.file.substr(1);  // "TQCIP." names the file TQCIP
  if (name.back() == '.') name.pop_back();
  Bytes expected = file_in(close.before, close.code, name);
  const Bytes& updated = file_in(reference.after, close.code, c.updated);
  ASSERT_GE(updated.size(), c.written * c.length);
  std::copy_n(updated.begin(), c.written * c.length, expected.begin());
  EXPECT_TRUE(close.file(name) == expected);

  for (const auto& [file, version] : c.done) {
    EXPECT_TRUE(close.file(file) == file_in(reference.after, close.code, version)) << file;
  }
  for (const std::string& file : c.not_yet) {
    EXPECT_TRUE(close.file(file) == file_in(close.before, close.code, file)) << file;
  }
  EXPECT_FALSE(close.has("oldemp.fil"));
  expect_backups_hold_before(close);
  expect_prior_holds_before(close);
  expect_nothing_held(close);
}

using Done = std::vector<std::pair<std::string, std::string>>;
// The ledger in the new period; then also the cash flow rolled; then also the
// employees updated (DEMO keeps the updated employee file as "oldemp" at its year
// end, HARBR under its own name).
const Done kLedger = {
    {"GLCOA", "GLCOA"}, {"GLTRAN", "GLTRAN"}, {"GLTRAN.CTL", "GLTRAN.CTL"}, {"CLIENT", "CLIENT"}};
const Done kCashFlow = [] {
  Done done = kLedger;
  done.emplace_back("TQCIP", "TQCIP");
  return done;
}();
Done employees_updated(const std::string& updated_file) {
  Done done = kCashFlow;
  done.emplace_back("EMPLOYEE.FIL", updated_file);
  return done;
}

// clang-format off
const RecordCase kRecordCases[] = {
    // cash flow: payroll not updated yet
    {"DEMO", "\\TQCIP.", 146, 0, "WRITECIP", "TQCIP", kLedger, {"EMPLOYEE.FIL", "PAYEE.FIL"}},
    {"DEMO", "\\TQCIP.", 146, 2, "WRITECIP", "TQCIP", kLedger, {"EMPLOYEE.FIL", "PAYEE.FIL"}},
    {"HARBR", "\\TQCIP.", 146, 3, "WRITECIP", "TQCIP", kLedger, {"EMPLOYEE.FIL", "PAYEE.FIL"}},
    // employees: payees not updated yet
    {"DEMO", "\\EMPLOYEE.FIL", 332, 1, "WRITEEMPLOYEES", "oldemp.fil", kCashFlow,
     {"EMPLOYEE.IDX", "PAYEE.FIL"}},
    {"DEMO", "\\EMPLOYEE.FIL", 332, 2, "WRITEEMPLOYEES", "oldemp.fil", kCashFlow,
     {"EMPLOYEE.IDX", "PAYEE.FIL"}},
    {"HARBR", "\\EMPLOYEE.FIL", 332, 2, "WRITEEMPLOYEES", "EMPLOYEE.FIL", kCashFlow,
     {"EMPLOYEE.IDX", "PAYEE.FIL"}},
    // payees: no employee removed yet
    {"DEMO", "\\PAYEE.fil", 290, 1, "WRITEPAYEE", "PAYEE.FIL", employees_updated("oldemp.fil"),
     {"EMPLOYEE.IDX"}},
    {"HARBR", "\\PAYEE.fil", 290, 0, "WRITEPAYEE", "PAYEE.FIL", employees_updated("EMPLOYEE.FIL"),
     {"PAYEE.IDX"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Samples, DiskFullInARecordUpdate, ::testing::ValuesIn(kRecordCases));

}  // namespace
}  // namespace tq::faults
