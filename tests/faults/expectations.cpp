/*
 * Checks a finished close against two references: the client's files as they were before it, and
 * the recorded requests, calls and files of an undisturbed close of the same sample. Files are
 * looked up in snapshots under one upper-case key of client code and name. The checks take the
 * close as const and read what its run recorded, so they belong after close.run. The names of the
 * period backups depend on the period, so its number is taken from the undisturbed run's copy
 * calls.
 */
#include "tests/faults/expectations.h"

#include "platform/ascii.h"

namespace tq::faults {

namespace {

std::string key_of(const std::string& code, const std::string& name) {
  return ascii_upper(code + "/" + name);
}

// The files directly in the client directory, by name (no subdirectories).
std::vector<std::string> client_files(const Snapshot& files, const std::string& code) {
  // The slash keeps a longer code with the same beginning out. For DEMO, the key DEMO/PRIOR/GLCOA
  // leaves PRIOR/GLCOA, whose slash rules it out, while DEMO/GLCOA gives GLCOA.
  const std::string prefix = ascii_upper(code) + "/";
  std::vector<std::string> names;
  for (const auto& [key, bytes] : files) {
    if (key.rfind(prefix, 0) != 0) continue;
    const std::string name = key.substr(prefix.size());
    if (name.find('/') == std::string::npos) names.push_back(name);
  }
  return names;
}

}  // namespace

const Bytes& file_in(const Snapshot& files, const std::string& code, const std::string& name) {
  // Stands in for a missing file so that a reference can still be returned; the test is already
  // marked failed and goes on with empty bytes. Otherwise the reference points into `files`, which
  // must outlive it.
  static const Bytes none;
  const auto found = files.find(key_of(code, name));
  if (found == files.end()) {
    ADD_FAILURE() << code << "/" << name << " is not there";
    return none;
  }
  return found->second;
}

bool has_file(const Snapshot& files, const std::string& code, const std::string& name) {
  return files.contains(key_of(code, name));
}

std::string backup_number(const std::string& sample) {
  for (const auto& call : undisturbed(sample).calls) {
    if (call.operation == Op::kCopy && call.path == sample + "\\GLTRAN.CTL") {
      // Skips the code and the seven characters of \GLTRAN: for MAPLE that is 5 + 7 = 12, so
      // MAPLE\GLTRAN04.CTL gives 04. The first matching copy decides, so the period backup has to
      // come before the copy into "prior", which has the same source.
      return call.other.substr(sample.size() + 7, 2);  // "<code>\GLTRANnn.CTL"
    }
  }
  ADD_FAILURE() << "an undisturbed close of " << sample << " makes no period backups";
  return "";
}

void expect_trap_message(const SampleClose& close, int screens, const std::string& title,
                         const std::string& text) {
  EXPECT_EQ(close.mismatch, "");
  EXPECT_TRUE(close.script_finished) << "fewer requests than expected";
  // Stops here on a wrong count, because the indexing below and last() rely on it. It leaves only
  // this function; the caller's later checks still run.
  ASSERT_EQ(close.requests.size(), static_cast<std::size_t>(screens) + 1);
  const auto& reference = undisturbed(close.code).requests;
  for (int i = 0; i < screens; ++i) {
    EXPECT_EQ(close.requests[i].title, reference[i].title) << "request " << i;
  }
  EXPECT_EQ(close.last().op, "message");
  EXPECT_EQ(close.last().title, title);
  EXPECT_EQ(close.last().text, text);
  EXPECT_EQ(close.last().buttons, "OK");
}

void expect_undisturbed_messages(const SampleClose& close, const Undisturbed& reference) {
  EXPECT_EQ(close.mismatch, "");
  EXPECT_TRUE(close.script_finished);
  ASSERT_EQ(close.requests.size(), reference.requests.size());
  for (std::size_t i = 0; i < reference.requests.size(); ++i) {
    EXPECT_EQ(close.requests[i].title, reference.requests[i].title) << "request " << i;
    EXPECT_EQ(close.requests[i].text, reference.requests[i].text) << "request " << i;
  }
}

void expect_nothing_held(const SampleClose& close) {
  EXPECT_EQ(close.held_files(), std::vector<std::string>{});
}

void expect_backups_hold_before(const SampleClose& close) {
  const std::string nn = backup_number(close.code);
  const Snapshot now = close.snapshot();
  const std::pair<std::string, std::string> backups[] = {{"GLTRAN" + nn, "GLTRAN"},
                                                         {"GLTRAN" + nn + ".CTL", "GLTRAN.CTL"},
                                                         {"COA" + nn + ".NDX", "COA.NDX"},
                                                         {"GLCOA" + nn, "GLCOA"}};
  for (const auto& [backup, original] : backups) {
    EXPECT_TRUE(file_in(now, close.code, backup) == file_in(close.before, close.code, original))
        << backup << " does not hold " << original << " as it was before the close";
  }
}

void expect_prior_holds_before(const SampleClose& close) {
  const Snapshot now = close.snapshot();
  // The names come from before the close, so a file it made needs no copy. Those already in
  // "prior" are not asked for either, since client_files leaves subdirectories out.
  for (const std::string& name : client_files(close.before, close.code)) {
    EXPECT_TRUE(file_in(now, close.code, "prior/" + name) ==
                file_in(close.before, close.code, name))
        << "prior/" << name << " does not hold " << name << " as it was before the close";
  }
}

void expect_files_as_before(const SampleClose& close) {
  const Snapshot now = close.snapshot();
  // Walks the old files only, so added ones pass unnoticed. A period backup or "prior" copy that
  // was already there is held to its old bytes too.
  for (const auto& [key, bytes] : close.before) {
    const auto found = now.find(key);
    EXPECT_TRUE(found != now.end() && found->second == bytes) << key << " has changed";
  }
}

}  // namespace tq::faults

namespace tq::faults {

namespace {

// A snapshot without the files a close may leave behind after a failure.
Snapshot without_restore_point(const Snapshot& files, const std::string& code) {
  const std::string nn = backup_number(code);
  const std::string prior = key_of(code, "prior/");
  const std::string backups[] = {key_of(code, "GLTRAN" + nn), key_of(code, "GLTRAN" + nn + ".CTL"),
                                 key_of(code, "COA" + nn + ".NDX"), key_of(code, "GLCOA" + nn)};
  Snapshot kept;
  for (const auto& [key, bytes] : files) {
    bool restore_point = key.rfind(prior, 0) == 0;
    // Backups are matched by whole key: with period 04, GLCOA04 is dropped but GLCOA03 stays in
    // the comparison.
    for (const std::string& backup : backups) restore_point = restore_point || key == backup;
    if (!restore_point) kept.emplace(key, bytes);
  }
  return kept;
}

}  // namespace

void expect_only_the_restore_point_added(const SampleClose& close, const Undisturbed& reference) {
  Snapshot now = without_restore_point(close.snapshot(), close.code);
  // The opening of the data files, before the books are first changed, makes the
  // ones missing empty, as every close does; the commit does not write them.
  for (auto it = now.begin(); it != now.end();) {
    const auto left = reference.after.find(it->first);
    // All three conditions must hold. An empty new file that the undisturbed close leaves with
    // content, or does not leave at all, stays in `now` and is reported as a difference.
    const bool made_empty = !close.before.contains(it->first) && it->second.empty() &&
                            left != reference.after.end() && left->second.empty();
    it = made_empty ? now.erase(it) : std::next(it);
  }
  // Both sides are filtered alike, so a "prior" folder or backup from an earlier close does not
  // show up as missing.
  EXPECT_EQ(differences(without_restore_point(close.before, close.code), now),
            std::vector<std::string>{});
}

void expect_undisturbed_result(const SampleClose& close, const Undisturbed& reference) {
  expect_undisturbed_messages(close, reference);
  EXPECT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
}

}  // namespace tq::faults
