// The disk fills up while the close writes to it: the copies into "prior" (part of
// the restore point), or the new contents of the changed files that the commit
// writes beside the old ones. Both come before any file of the client is replaced,
// so the error trap says "Error  61" with the line that the books were not changed;
// the new files written so far and the mark are cleared away, every file of the
// client is as it was, nothing stays open, and a second close, with room on the
// disk again, closes the client as if the first had never been.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ascii.h"
#include "tests/faults/expectations.h"

namespace tq::faults {
namespace {

constexpr const char* kNewFiles = ".tqnew";  // the commit's new files, client's and office's
constexpr const char* kPrior = "\\prior\\";  // the copies into "prior"

// A file the close writes, as it names it, and the bytes it writes there.
struct Written {
  std::string path;
  std::uint64_t size = 0;
};

std::string snapshot_key(const std::string& path) {
  std::string key = ascii_upper(path);
  for (char& c : key) {
    if (c == '\\') c = '/';
  }
  return key;
}

bool names(const std::string& path, const std::string& part) {
  return ascii_upper(path).find(ascii_upper(part)) != std::string::npos;
}

// The files whose names hold `part` that an undisturbed close writes, in the order
// it writes them, each with the size it has when the close is done (a new file of
// the commit under the name it replaces).
std::vector<Written> files_written(const Undisturbed& reference, const std::string& part) {
  std::vector<Written> files;
  for (const auto& call : reference.calls) {
    std::string path;
    if (call.operation == Op::kOpen && names(call.path, part)) path = call.path;
    if (call.operation == Op::kCopy && names(call.other, part)) path = call.other;
    if (path.empty()) continue;
    std::string final_name = path;
    for (const auto& replace : reference.calls) {
      if (replace.operation == Op::kReplace && replace.path == path) final_name = replace.other;
    }
    const auto found = reference.after.find(snapshot_key(final_name));
    if (found == reference.after.end()) {
      ADD_FAILURE() << final_name << " is not among the files of an undisturbed close";
      continue;
    }
    files.push_back({path, found->second.size()});
  }
  return files;
}

constexpr int kAllButTheLastByte = -1;

struct DiskFullCase {
  std::string sample;
  const char* part;  // the files whose writes take up the room left
  int file;          // the file (from 1, in writing order) the disk fills in; 0: it holds them all
  int fits;          // bytes of that file that still fit
  std::string title;
};

void PrintTo(const DiskFullCase& c, std::ostream* out) {
  *out << c.sample << ", writing " << (c.part == kNewFiles ? "the new files" : "into prior");
  if (c.file == 0) {
    *out << ": room for every byte";
  } else if (c.fits == kAllButTheLastByte) {
    *out << ": full at the last byte of file " << c.file;
  } else {
    *out << ": full after " << c.fits << " bytes of file " << c.file;
  }
}

class DiskFull : public ::testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFull, LeavesTheBooksAsTheyWereAndASecondCloseCompletes) {
  const DiskFullCase& c = GetParam();
  const Undisturbed& reference = undisturbed(c.sample);
  const std::vector<Written> files = files_written(reference, c.part);
  ASSERT_LE(static_cast<std::size_t>(c.file), files.size());
  std::uint64_t room = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (c.file != 0 && i + 1 == static_cast<std::size_t>(c.file)) {
      ASSERT_LT(c.fits, static_cast<std::int64_t>(files[i].size)) << files[i].path;
      room += c.fits == kAllButTheLastByte ? files[i].size - 1 : static_cast<std::uint64_t>(c.fits);
      break;
    }
    room += files[i].size;
  }

  SampleClose close(c.sample);
  close.faults.disk_full_after(room, c.part);
  close.run(4);
  if (c.file == 0) {
    // Not a byte more than the new contents goes there.
    expect_undisturbed_result(close, reference);
    EXPECT_EQ(close.outcome.end, CloseEnd::kCompleted);
    return;
  }
  SCOPED_TRACE("the disk fills in " + files[static_cast<std::size_t>(c.file) - 1].path);
  expect_trap_message(close, 3, c.title,
                      std::string("Error  61 -- Click OK to exit ") + kBooksNotChanged);
  EXPECT_EQ(outcome_words(close.outcome), "error unchanged 61 " + c.title);
  expect_nothing_held(close);
  expect_only_the_restore_point_added(close, reference);
  expect_backups_hold_before(close);
  if (c.part == kNewFiles) expect_prior_holds_before(close);

  close.faults.clear();
  close.run(4);
  expect_undisturbed_result(close, reference);
}

// The commit writes its new files in the order of their whole names: DEMO's
// default-client file first (and then its empty invoice file, so that a disk with
// room for the default-client file alone fills at the check control file), CEDAR's
// last.
constexpr const char* kCommit = "FindCustomerRecords";
constexpr const char* kPriorCopy = "L858:mclose";
// clang-format off
const DiskFullCase kCases[] = {
    {"DEMO", kNewFiles, 1, 0, kCommit},
    {"DEMO", kNewFiles, 1, 5, kCommit},
    {"DEMO", kNewFiles, 3, 0, kCommit},
    {"DEMO", kNewFiles, 7, 1000, kCommit},
    {"DEMO", kNewFiles, 13, kAllButTheLastByte, kCommit},
    {"DEMO", kNewFiles, 0, 0, ""},
    {"HARBR", kNewFiles, 5, 100, kCommit},
    {"MAPLE", kNewFiles, 4, 0, kCommit},
    {"CEDAR", kNewFiles, 9, kAllButTheLastByte, kCommit},
    // the check control file is written from the staged image, the others copied
    {"DEMO", kPrior, 1, 0, kPriorCopy},
    {"DEMO", kPrior, 5, 0, kPriorCopy},
    {"DEMO", kPrior, 21, kAllButTheLastByte, kPriorCopy},
    {"HARBR", kPrior, 8, 10, kPriorCopy},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Samples, DiskFull, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace tq::faults
