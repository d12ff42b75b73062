// Random damage of the kinds the close must see before it changes anything: files
// cut anywhere, emptied or deleted, journal counts raised, lowered or turned
// negative, records or fragments appended, amounts too large for the chart. Each
// mutation of a sample client or of a generated one is closed, the operator saying
// OK to everything: the close either completes, and then over no damage of those
// kinds, or refuses with nothing changed. It never ends in the error trap for what
// was on disk before it began.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/close/large_client.h"
#include "records/account_record.h"
#include "records/cash_flow_record.h"
#include "records/client_record.h"
#include "records/employee_record.h"
#include "records/fields.h"
#include "records/index_entry.h"
#include "records/journal_control.h"
#include "records/journal_line.h"
#include "records/packed_amount.h"
#include "records/payee_record.h"
#include "tests/faults/sample_close.h"

namespace tq::faults {
namespace {

namespace fs = std::filesystem;

// A record file and what leads to its records.
struct Indexed {
  const char* records;
  const char* index;
  std::size_t length;
  bool deletion_marked;
};

constexpr Indexed kIndexed[] = {
    {"GLCOA", "COA.NDX", account::kLength, true},
    {"TQCIP", "CIP.NDX", cash_flow::kLength, true},
    {"EMPLOYEE.FIL", "EMPLOYEE.IDX", employee::kLength, false},
    {"PAYEE.FIL", "PAYEE.IDX", payee::kLength, false},
};

// The office of one close, as the mutation sees it.
class Books {
 public:
  explicit Books(SampleClose& close) : close_(close) {}

  bool has(const std::string& name) const { return fs::exists(path(name)); }
  Bytes read(const std::string& name) const { return has(name) ? close_.file(name) : Bytes{}; }
  void write(const std::string& name, const Bytes& bytes) const {
    close_.dir.write(close_.code + "/" + name, bytes);
  }
  void remove(const std::string& name) const { fs::remove(path(name)); }

  // The record numbers of an index's entries (a last entry cut short left out).
  std::vector<std::int16_t> entries(const std::string& index) const {
    const Bytes bytes = read(index);
    std::vector<std::int16_t> numbers;
    for (std::size_t at = 0; at + index_entry::kLength <= bytes.size();
         at += index_entry::kLength) {
      numbers.push_back(get_i16(std::span(bytes).subspan(at, index_entry::kLength),
                                index_entry::kRecordNumber.offset));
    }
    return numbers;
  }

  std::int16_t journal_count() const {
    const Bytes control = read("GLTRAN.CTL");
    if (control.size() < 2) return 0;
    return get_i16(control, control::kEntryCount.offset);
  }

  // Whole records that are neither zeros only nor marked deleted.
  bool holds_records_in_use(const Indexed& file) const {
    const Bytes bytes = read(file.records);
    for (std::size_t at = 0; at + file.length <= bytes.size(); at += file.length) {
      const auto record = std::span(bytes).subspan(at, file.length);
      if (std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; })) {
        continue;
      }
      if (file.deletion_marked &&
          std::string(text_at(record, account::kDescription)).starts_with("***DELETED***")) {
        continue;
      }
      return true;
    }
    return false;
  }

  // Whether an index names a record that is not wholly in its file.
  bool names_missing_record(const Indexed& file) const {
    const auto whole = static_cast<std::int64_t>(read(file.records).size() / file.length);
    const std::vector<std::int16_t> numbers = entries(file.index);
    return std::any_of(numbers.begin(), numbers.end(),
                       [&](std::int16_t number) { return number > whole; });
  }

 private:
  std::string path(const std::string& name) const {
    return close_.real.resolve(close_.code + "\\" + name);
  }
  SampleClose& close_;
};

struct Mutation {
  std::string what;
  // Damage of the kinds the close refuses: it must not complete. Amounts too large
  // for their fields are left to the close to tell (it may complete when they fit).
  bool damage = false;
};

using Random = std::mt19937;

std::size_t below(Random& random, std::size_t n) {
  return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

Mutation cut_file(Random& random, const Books& books) {
  static const char* const kFiles[] = {"GLCOA",        "TQCIP",     "EMPLOYEE.FIL", "PAYEE.FIL",
                                       "GLTRAN",       "CLIENT",    "COA.NDX",      "CIP.NDX",
                                       "EMPLOYEE.IDX", "PAYEE.IDX", "GLTRAN.CTL"};
  const std::string name = kFiles[below(random, std::size(kFiles))];
  Bytes bytes = books.read(name);
  if (bytes.empty()) return {"nothing to cut of " + name};
  std::size_t size = below(random, bytes.size());
  // An index is cut at an entry's end, or shorter than one entry.
  if (name.ends_with("NDX") || name.ends_with("IDX")) {
    size = below(random, 2) == 0 ? below(random, index_entry::kLength)
                                 : size / index_entry::kLength * index_entry::kLength;
  }
  bytes.resize(size);
  books.write(name, bytes);
  Mutation m{name + " cut to " + std::to_string(size) + " bytes"};
  if (name == "GLTRAN")
    m.damage = books.journal_count() > static_cast<int>(size / journal::kLength);
  if (name == "GLTRAN.CTL") {
    m.damage = size < control::kLength && !books.read("GLTRAN").empty() &&
               books.read("GLTRAN").size() >= journal::kLength;
  }
  if (name == "CLIENT") m.damage = size < 2 * client1::kLength;
  for (const Indexed& file : kIndexed) {
    if (name == file.records) m.damage = books.names_missing_record(file);
    if (name == file.index)
      m.damage = size < index_entry::kLength && books.holds_records_in_use(file);
  }
  return m;
}

Mutation delete_file(Random& random, const Books& books) {
  static const char* const kFiles[] = {"GLTRAN", "GLTRAN.CTL", "GLCOA",        "COA.NDX",
                                       "TQCIP",  "CIP.NDX",    "EMPLOYEE.IDX", "PAYEE.IDX"};
  const std::string name = kFiles[below(random, std::size(kFiles))];
  const bool journal_lines = books.read("GLTRAN").size() >= journal::kLength;
  books.remove(name);
  Mutation m{name + " deleted"};
  if (name == "GLTRAN") m.damage = books.journal_count() > 0;
  if (name == "GLTRAN.CTL") m.damage = journal_lines;
  for (const Indexed& file : kIndexed) {
    if (name == file.records) m.damage = books.names_missing_record(file);
    if (name == file.index) m.damage = books.holds_records_in_use(file);
  }
  return m;
}

Mutation set_journal_count(Random& random, const Books& books) {
  const auto held = static_cast<int>(books.read("GLTRAN").size() / journal::kLength);
  Bytes control = books.read("GLTRAN.CTL");
  if (control.size() < control::kLength) return {"no control record to change"};
  const int count = below(random, 4) == 0
                        ? -1 - static_cast<int>(below(random, 3))
                        : static_cast<int>(below(random, static_cast<std::size_t>(held) + 4));
  put_i16(control, control::kEntryCount, static_cast<std::int16_t>(count));
  books.write("GLTRAN.CTL", control);
  return {"journal count " + std::to_string(count) + " of " + std::to_string(held) + " lines",
          count < 0 || count > held};
}

Mutation append(Random& random, const Books& books) {
  const Indexed& file = kIndexed[below(random, std::size(kIndexed))];
  Bytes bytes = books.read(file.records);
  const std::size_t kind = below(random, 3);
  if (kind == 0) bytes.resize(bytes.size() + file.length, 0);
  if (kind == 1 && bytes.size() >= file.length) {
    const Bytes first(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(file.length));
    bytes.insert(bytes.end(), first.begin(), first.end());
  }
  if (kind == 2) bytes.resize(bytes.size() + 1 + below(random, file.length - 1), 0x41);
  books.write(file.records, bytes);
  return {std::string(file.records) +
              (kind == 2 ? " with a fragment appended" : " with a record appended"),
          books.names_missing_record(file)};
}

// A journal line or an account balance far out, near or past what a packed amount
// holds; the close works out whether it fits.
Mutation large_amount(Random& random, const Books& books) {
  const double magnitude = std::uniform_real_distribution<double>(1.5e9, 4.5e9)(random);
  const double amount = below(random, 2) == 0 ? magnitude : -magnitude;
  if (below(random, 2) == 0) {
    Bytes journal = books.read("GLTRAN");
    const std::size_t lines =
        std::min<std::size_t>(journal.size() / journal::kLength,
                              static_cast<std::size_t>(std::max<int>(books.journal_count(), 0)));
    if (lines == 0) return {"no journal line to change"};
    const std::size_t line = below(random, lines);
    put_f64(std::span(journal).subspan(line * journal::kLength, journal::kLength),
            journal::kAmount.offset, amount);
    books.write("GLTRAN", journal);
    return {"journal line " + std::to_string(line + 1) + " of " + std::to_string(amount)};
  }
  Bytes chart = books.read("GLCOA");
  const std::size_t records = chart.size() / account::kLength;
  if (records == 0) return {"no account to change"};
  const std::size_t record = below(random, records);
  const auto at = std::span(chart).subspan(record * account::kLength, account::kLength);
  auto history = get_amounts<14>(at, account::kHistory);
  history[0] = std::clamp(amount, -2147483648.0, 2147483647.0);  // as stored; the roll may not fit
  put_amounts(at, account::kHistory, std::span(history).first(account::kHistory.count));
  books.write("GLCOA", chart);
  return {"account record " + std::to_string(record + 1) + " balance " + std::to_string(amount)};
}

Mutation mutate(Random& random, const Books& books) {
  switch (below(random, 5)) {
    case 0:
      return cut_file(random, books);
    case 1:
      return delete_file(random, books);
    case 2:
      return set_journal_count(random, books);
    case 3:
      return append(random, books);
    default:
      return large_amount(random, books);
  }
}

struct Office {
  const char* name;
  unsigned seed;  // offices of one client with different seeds share the work
  int mutations;
  std::function<data::ClientSource(Random&)> source;
};

void PrintTo(const Office& office, std::ostream* out) {
  *out << office.name;
}

data::ClientSource sample(const std::string& name) {
  return data::read_client_source(std::string(TQ_SOURCE_DIR) + "/samples/" + name + ".client");
}

class RandomDamage : public ::testing::TestWithParam<Office> {};

TEST_P(RandomDamage, IsRefusedBeforeAnyChangeOrClosedOverNoDamage) {
  const Office& office = GetParam();
  Random random(office.seed);
  int completed = 0, refused = 0;
  for (int i = 0; i < office.mutations; ++i) {
    SampleClose close(office.source(random));
    const Mutation mutation = mutate(random, Books(close));
    SCOPED_TRACE(mutation.what);
    close.before = close.snapshot();
    close.run(4);
    const std::string outcome = outcome_words(close.outcome);
    if (outcome == "completed") {
      ++completed;
      EXPECT_FALSE(mutation.damage) << "closed over damage";
      EXPECT_EQ(close.last().title, "Period-end Close");
      continue;
    }
    ASSERT_TRUE(outcome.starts_with("refused")) << outcome << ": " << close.last().text;
    ++refused;
    // Only what a close cancelled at the date leaves too: the empty files the
    // opening of the data files makes where they were missing.
    Snapshot after = close.snapshot();
    std::erase_if(after, [&](const auto& file) {
      return file.second.empty() && !close.before.contains(file.first);
    });
    ASSERT_EQ(differences(close.before, after), std::vector<std::string>{}) << outcome;
    if (::testing::Test::HasFailure()) return;
  }
  // Both ways are taken, or the mutations say nothing.
  EXPECT_GT(completed, office.mutations / 10);
  EXPECT_GT(refused, office.mutations / 10);
}

// A generated client of a size drawn at random, every step of the close at work.
data::ClientSource generated(Random& random) {
  const auto some = [&](int most) { return 2 + 2 * static_cast<int>(below(random, most / 2)); };
  return bench::large_client({.accounts = some(40),
                              .journal_lines = some(60),
                              .cash_flow_lines = some(10),
                              .employees = some(8),
                              .payees = some(6)});
}

Office of_sample(const char* name, const char* sample_name, unsigned seed) {
  return {name, seed, 300, [sample_name](Random&) { return sample(sample_name); }};
}

// Two of each, 3,000 mutations in all.
INSTANTIATE_TEST_SUITE_P(
    Offices, RandomDamage,
    ::testing::Values(of_sample("DEMO_1", "DEMO", 1), of_sample("DEMO_2", "DEMO", 2),
                      of_sample("MAPLE_1", "MAPLE", 1), of_sample("MAPLE_2", "MAPLE", 2),
                      of_sample("HARBR_1", "HARBR", 1), of_sample("HARBR_2", "HARBR", 2),
                      of_sample("CEDAR_1", "CEDAR", 1), of_sample("CEDAR_2", "CEDAR", 2),
                      Office{"generated_1", 1, 300, generated},
                      Office{"generated_2", 2, 300, generated}),
    [](const ::testing::TestParamInfo<Office>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tq::faults
