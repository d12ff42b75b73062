// A whole close of each sample client stopped at each of its file operations in
// turn, the files left as they are (as when the process dies there). Whatever the
// stop, the books are never run over: a second close either is refused, because
// the client carries the mark of the unfinished close, or gives exactly the
// result of an undisturbed close; the restore puts back the files as they were
// before, and a close after it gives the undisturbed result.
#include <gtest/gtest.h>

#include "tests/faults/expectations.h"
#include "tests/faults/stop_file_system.h"
#include "tqdata/restore.h"

namespace tq::faults {
namespace {

constexpr const char* kMark = ".CLOSING";

struct StopCase {
  std::string sample;
  std::string argument;  // "" runs the demonstration close
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.sample << (c.argument.empty() ? " in demo mode" : "");
}

// The files a close may add that were not there before its books change: its
// period backups, its copy into "prior", the default-client file, and the files
// its openings create empty when missing.
bool made_by_a_close(const std::string& sample, const std::string& key, const Snapshot& now) {
  if (const auto found = now.find(key); found != now.end() && found->second.empty()) return true;
  const std::string code = sample + "/";
  const std::string nn = backup_number(sample);
  for (const std::string& added :
       {code + "PRIOR/", code + "GLTRAN" + nn, code + "COA" + nn + ".NDX", code + "GLCOA" + nn,
        std::string("DEFAULT.I1")}) {
    if (key.rfind(added, 0) == 0) return true;
  }
  return false;
}

// Every file there was before the close is back as it was, and nothing else is
// there but what a close adds.
void expect_restored(const SampleClose& close) {
  const Snapshot now = close.snapshot();
  for (const auto& name : differences(close.before, now)) {
    const std::string key = name.substr(0, name.find(" ("));
    if (name.ends_with("(extra)") && made_by_a_close(close.code, key, now)) continue;
    ADD_FAILURE() << name;
  }
}

class StoppedClose : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedClose, IsRefusedOrRunsAsUndisturbedAndIsRestoredByteForByte) {
  const StopCase& c = GetParam();
  const Undisturbed& reference = undisturbed(c.sample, c.argument);
  int operations = 0;
  {
    SampleClose count(c.sample);
    StopFileSystem counting(count.real, 0);
    count.run(c.argument, 4, &counting);
    operations = counting.operations();
  }
  ASSERT_GT(operations, 20);

  int marked = 0;
  for (int stop_at = 1; stop_at <= operations; ++stop_at) {
    SampleClose close(c.sample);
    StopFileSystem stop(close.real, stop_at);
    try {
      close.run(c.argument, 4, &stop);
    } catch (const StopHere&) {
    }
    ASSERT_TRUE(stop.stopped());
    SCOPED_TRACE("stopped at operation " + std::to_string(stop_at) + ": " + stop.last());
    const Snapshot stopped = close.snapshot();

    if (!close.has(kMark)) {
      // Stopped before the books began to change, or after the last change.
      if (differences(reference.after, stopped).empty()) continue;
      close.run(c.argument, 4);
      expect_undisturbed_messages(close, reference);
      ASSERT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
      continue;
    }
    ++marked;
    ASSERT_FALSE(c.argument.empty()) << "demo mode marks nothing";
    close.run(c.argument, 1);
    ASSERT_EQ(close.requests.size(), 1u);
    EXPECT_EQ(close.last().text.find("The last close of this client did not finish"), 3u);
    ASSERT_EQ(differences(stopped, close.snapshot()), std::vector<std::string>{});

    const auto result = data::restore_client(close.real, close.code, false);
    ASSERT_TRUE(result.restored) << result.message;
    expect_restored(close);
    EXPECT_FALSE(close.has(kMark));

    close.run(c.argument, 4);
    expect_undisturbed_messages(close, reference);
    ASSERT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
  }
  if (!c.argument.empty()) {
    EXPECT_GT(marked, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, StoppedClose,
                         ::testing::Values(StopCase{"DEMO", "DEMO"}, StopCase{"DEMO", ""},
                                           StopCase{"MAPLE", "MAPLE"}, StopCase{"CEDAR", "CEDAR"},
                                           StopCase{"HARBR", "HARBR"}));

}  // namespace
}  // namespace tq::faults
