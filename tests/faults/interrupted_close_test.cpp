// A whole close of each sample client stopped at each of its file operations in
// turn, the files left as they are (as when the process dies there), or left as a
// power cut there would leave them (whatever was not yet synced lost). Whatever the
// stop, the books are never half closed and never closed twice: the client's own
// files are as they were before the close unless the mark holds a whole commit
// record, and the next close, with no restore in between, gives exactly the files
// of one undisturbed close, by finishing the commit or by closing afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "context/close_mark.h"
#include "platform/ascii.h"
#include "tests/faults/expectations.h"
#include "tests/faults/power_cut_file_system.h"
#include "tests/faults/rerun.h"
#include "tests/faults/stop_file_system.h"
#include "tqdata/restore.h"

namespace tq::faults {
namespace {

struct StopCase {
  std::string sample;
  std::string argument;  // "" runs the demonstration close
  int stride = 1;        // every stride-th operation is a stop point
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.sample << (c.argument.empty() ? " in demo mode" : "");
}

// The client's own files that existed before the close (its period backups and
// "prior" aside, which the close rewrites as copies) are as they were.
void expect_books_as_before(const SampleClose& close) {
  const std::string nn = backup_number(close.code);
  std::set<std::string> copies;
  for (const std::string& name :
       {"GLTRAN" + nn, "GLTRAN" + nn + ".CTL", "COA" + nn + ".NDX", "GLCOA" + nn}) {
    copies.insert(ascii_upper(close.code + "/" + name));
  }
  const Snapshot now = close.snapshot();
  const std::string prior = ascii_upper(close.code + "/prior/");
  for (const auto& [key, bytes] : close.before) {
    if (key.rfind(prior, 0) == 0 || copies.contains(key)) continue;
    const auto found = now.find(key);
    EXPECT_TRUE(found != now.end() && found->second == bytes) << key << " has changed";
  }
}

int operations_of(const StopCase& c) {
  SampleClose count(c.sample);
  StopFileSystem counting(count.real, 0);
  count.run(c.argument, 4, &counting);
  return counting.operations();
}

class StoppedClose : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedClose, IsFinishedOrStartedAfreshByTheNextClose) {
  const StopCase& c = GetParam();
  const Undisturbed& reference = undisturbed(c.sample, c.argument);
  const int operations = operations_of(c);
  ASSERT_GT(operations, 20);
  int committed = 0;
  for (int stop_at = 1; stop_at <= operations; stop_at += c.stride) {
    SampleClose close(c.sample);
    StopFileSystem stop(close.real, stop_at);
    try {
      close.run(c.argument, 4, &stop);
    } catch (const StopHere&) {
    }
    ASSERT_TRUE(stop.stopped());
    SCOPED_TRACE("stopped at operation " + std::to_string(stop_at) + ": " + stop.last());
    if (!marked_committed(close)) {
      if (differences(reference.after, close.snapshot()).empty()) continue;  // after the last
      expect_books_as_before(close);
    } else {
      ++committed;
    }
    expect_rerun_gives_one_close(close, c.argument, reference);
  }
  if (!c.argument.empty()) {
    EXPECT_GT(committed, 0) << "no stop fell inside the commit";
  }
}

class PowerCutClose : public ::testing::TestWithParam<StopCase> {};

TEST_P(PowerCutClose, LosesNothingThatWasNotYetDurable) {
  const StopCase& c = GetParam();
  const Undisturbed& reference = undisturbed(c.sample, c.argument);
  const int operations = operations_of(c);
  int committed = 0;
  for (int stop_at = 1; stop_at <= operations; stop_at += c.stride) {
    SampleClose close(c.sample);
    PowerCutFileSystem power(close.real);
    StopFileSystem stop(power, stop_at, StopFileSystem::Syncs::kPassedOn);
    try {
      close.run(c.argument, 4, &stop);
    } catch (const StopHere&) {
    }
    ASSERT_TRUE(stop.stopped());
    SCOPED_TRACE("power cut at operation " + std::to_string(stop_at) + ": " + stop.last());
    power.cut();
    if (marked_committed(close)) {
      ++committed;
    } else if (!c.argument.empty()) {
      expect_books_as_before(close);
    }
    expect_rerun_gives_one_close(close, c.argument, reference);
  }
  if (!c.argument.empty()) {
    EXPECT_GT(committed, 0) << "no cut fell inside the commit";
  }
}

// tqdata restore does what the next close would do first: it finishes a commit
// that was recorded, and clears away a close that had not reached it.
TEST(RestoreAfterAStop, FinishesTheCommitOrClearsTheCloseAway) {
  const Undisturbed& reference = undisturbed("MAPLE");
  const int operations = operations_of({"MAPLE", "MAPLE"});
  int finished = 0, cleared = 0;
  for (int stop_at = 1; stop_at <= operations; stop_at += 3) {
    SampleClose close("MAPLE");
    StopFileSystem stop(close.real, stop_at);
    try {
      close.run(close.code, 4, &stop);
    } catch (const StopHere&) {
    }
    if (!close.has(".CLOSING")) continue;
    SCOPED_TRACE("stopped at operation " + std::to_string(stop_at) + ": " + stop.last());
    const bool committed = marked_committed(close);
    const auto result = data::restore_client(close.real, close.code, false);
    ASSERT_TRUE(result.restored) << result.message;
    EXPECT_FALSE(close.has(".CLOSING"));
    if (committed) {
      ++finished;
      EXPECT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
      continue;
    }
    ++cleared;
    expect_books_as_before(close);
    close.run(4);
    expect_undisturbed_messages(close, reference);
    EXPECT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(cleared, 0);
}

// A mark left by a close that changed the books in place (it has no "STAGED") is
// refused as before, changing nothing, until the client is restored.
TEST(MarkOfAnInPlaceClose, IsRefusedUntilRestored) {
  SampleClose close("MAPLE");
  close.dir.write_text("MAPLE/.CLOSING",
                       "The close of MAPLE did not finish: restore the client from its prior "
                       "copy.\r\nCHECK.CTL none\r\nPRIOR GLCOA\r\nPRIOR COPIED\r\n");
  const Snapshot marked = close.snapshot();
  close.run(1);
  ASSERT_EQ(close.requests.size(), 1u);
  EXPECT_EQ(close.last().text.find("The last close of this client did not finish"), 3u);
  EXPECT_EQ(outcome_words(close.outcome), "refused last-close-unfinished");
  EXPECT_EQ(differences(marked, close.snapshot()), std::vector<std::string>{});
}

// The order of an undisturbed close's calls: no original is replaced or removed
// before every new file, every period backup and prior copy and the commit record
// are synced, and no folder's names are trusted before it is synced.
TEST(CommitOrder, SyncsWhatRecoveryNeedsBeforeAnyOriginalIsReplaced) {
  for (const std::string sample : {"MAPLE", "CEDAR", "HARBR"}) {
    SCOPED_TRACE(sample);
    const auto& calls = undisturbed(sample).calls;
    const auto first_change = std::find_if(calls.begin(), calls.end(), [&](const auto& call) {
      return call.operation == Op::kReplace ||
             (call.operation == Op::kRemove && call.path.find(".CLOSING") == std::string::npos &&
              call.path.find("\\prior\\") == std::string::npos);
    });
    ASSERT_NE(first_change, calls.end());
    const auto synced_before = [&](const std::string& path) {
      return std::any_of(calls.begin(), first_change, [&](const auto& call) {
        return call.operation == Op::kSync && ascii_upper(call.path) == ascii_upper(path);
      });
    };
    std::size_t replaced = 0;
    for (auto call = first_change; call != calls.end(); ++call) {
      if (call->operation != Op::kReplace) continue;
      ++replaced;
      EXPECT_TRUE(synced_before(call->path)) << call->path << " replaced its original unsynced";
    }
    EXPECT_GT(replaced, 3u);
    for (auto call = calls.begin(); call != first_change; ++call) {
      if (call->operation == Op::kCopy) {
        EXPECT_TRUE(synced_before(call->other)) << call->other << " is not synced";
      }
    }
    // The last thing written before the first change is the commit record, synced.
    auto last_write = std::find_if(std::make_reverse_iterator(first_change), calls.rend(),
                                   [](const auto& call) { return call.operation == Op::kWrite; });
    ASSERT_NE(last_write, calls.rend());
    EXPECT_EQ(last_write->path, sample + "\\.CLOSING");
    const auto mark_synced = std::find_if(last_write.base(), first_change, [&](const auto& call) {
      return call.operation == Op::kSync && call.path == sample + "\\.CLOSING";
    });
    EXPECT_NE(mark_synced, first_change) << "the commit record is not synced";
    EXPECT_TRUE(std::any_of(last_write.base(), first_change,
                            [&](const auto& call) {
                              return call.operation == Op::kSync && call.path == sample;
                            }) ||
                synced_before(sample))
        << "the client folder is never synced";
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, StoppedClose,
                         ::testing::Values(StopCase{"DEMO", "DEMO"}, StopCase{"DEMO", ""},
                                           StopCase{"MAPLE", "MAPLE"}, StopCase{"CEDAR", "CEDAR"},
                                           StopCase{"HARBR", "HARBR"}));
INSTANTIATE_TEST_SUITE_P(Samples, PowerCutClose,
                         ::testing::Values(StopCase{"DEMO", "DEMO"}, StopCase{"DEMO", ""},
                                           StopCase{"MAPLE", "MAPLE"}, StopCase{"CEDAR", "CEDAR"},
                                           StopCase{"HARBR", "HARBR"}));

}  // namespace
}  // namespace tq::faults
