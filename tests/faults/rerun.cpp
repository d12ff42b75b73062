/*
 * Judges a rerun by the state the interrupted close left on disk: the mark decides how many
 * answers to give and which messages to expect, while the final files are compared with the same
 * reference either way.
 */
#include "tests/faults/rerun.h"

#include <gtest/gtest.h>

#include "context/close_mark.h"
#include "tests/faults/expectations.h"

namespace tq::faults {

bool marked_committed(const SampleClose& close) {
  if (!close.has(".CLOSING")) return false;
  const Bytes bytes = close.file(".CLOSING");
  return parse_close_mark(std::string(bytes.begin(), bytes.end())).committed;
}

void expect_rerun_gives_one_close(SampleClose& close, const std::string& argument,
                                  const Undisturbed& reference, Snapshot (*leftovers)(Snapshot)) {
  // Read before the run, since the rerun works on the very files that hold the mark.
  const bool committed = marked_committed(close);
  close.run(argument, committed ? 1 : 4);
  if (committed) {
    // Stops here when nothing was shown, because last() needs at least one request.
    ASSERT_EQ(close.requests.size(), 1u);
    EXPECT_EQ(close.last().text.find("The last close of this client was interrupted"), 3u)
        << close.last().text;
    EXPECT_EQ(outcome_words(close.outcome), "recovered");
  } else {
    expect_undisturbed_messages(close, reference);
  }
  Snapshot now = close.snapshot();
  Snapshot expected = reference.after;
  if (leftovers != nullptr) {
    now = leftovers(std::move(now));
    expected = leftovers(std::move(expected));
  }
  EXPECT_EQ(differences(expected, now), std::vector<std::string>{});
}

}  // namespace tq::faults
