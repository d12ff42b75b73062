// Closes of one client in real processes of the host program: two started
// together, at offsets that make them meet at every stage, and closes killed part
// way. One close of a client runs at a time; a killed close is finished or started
// afresh by the next one, never run over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "tests/faults/expectations.h"
#include "tests/faults/rerun.h"

namespace tq::faults {
namespace {

const char* kAnswers = "OK\nOK\nOK\nOK\n";

// One tqhost process closing `code` in the office folder `office`, answering from
// a script, or, when `held`, from its standard input, which the test feeds. Its
// script and transcript lie beside the office, named after this test process, so
// that test runs side by side on one machine keep to their own.
class HostProcess {
 public:
  HostProcess(const std::string& office, const std::string& code, const std::string& name,
              bool held = false)
      : script_(office + "/../" + name + "-" + std::to_string(::getpid()) + ".script"),
        transcript_(office + "/../" + name + "-" + std::to_string(::getpid()) + ".jsonl") {
    std::ofstream(script_, std::ios::binary) << kAnswers;
    const std::string host = std::string(TQ_BINARY_DIR) + "/tqhost";
    int feed[2] = {-1, -1};
    if (held && ::pipe(feed) != 0) throw std::runtime_error("no pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(held ? feed[0] : null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      if (held) {
        ::close(feed[1]);
        ::execl(host.c_str(), host.c_str(), "-C", office.c_str(), "--transcript",
                transcript_.c_str(), "close", code.c_str(), nullptr);
      } else {
        ::execl(host.c_str(), host.c_str(), "-C", office.c_str(), "--script", script_.c_str(),
                "--transcript", transcript_.c_str(), "close", code.c_str(), nullptr);
      }
      ::_exit(127);
    }
    if (held) {
      ::close(feed[0]);
      feed_ = feed[1];
    }
  }
  ~HostProcess() {
    answer();
    wait();
    std::remove(script_.c_str());
    std::remove(transcript_.c_str());
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // Gives a held process its answers.
  void answer() {
    if (feed_ < 0) return;
    const std::string answers = kAnswers;
    if (::write(feed_, answers.data(), answers.size()) < 0) ADD_FAILURE() << "cannot answer";
    ::close(feed_);
    feed_ = -1;
  }
  void kill() { ::kill(pid_, SIGKILL); }
  void wait() {
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The transcript: one JSON object per line.
  std::string transcript() {
    wait();
    std::ifstream in(transcript_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool completed() { return transcript().find("Period-End Close completed") != std::string::npos; }
  bool refused_as_locked() {
    return transcript().find("This client is being closed at this moment") != std::string::npos;
  }

 private:
  std::string script_, transcript_;
  pid_t pid_ = -1;
  int feed_ = -1;
};

std::string office_of(const SampleClose& close) {
  return close.dir.path();
}

// The files of the office without what a killed process may leave that no close
// reads: its lock file (the lock itself goes with the process) and the hidden
// temporary of a copy the Linux file layer had under way.
Snapshot without_leftovers(Snapshot files) {
  std::erase_if(files, [](const auto& entry) {
    return entry.first.ends_with("/.CLOSELOCK") ||
           entry.first.find("/.TQCOPY-") != std::string::npos;
  });
  return files;
}

// The first close waits at its confirmation, holding the client, until the test
// answers for it; the second runs whole before that, or starts from no time to a
// few milliseconds after it, meeting the first at every stage of its run (however
// slow a process is to start on a loaded machine or in a sanitizer build, the
// first of these meets it). A client with payroll: a second close after a
// completed one is refused as well (its payroll files are not updated for the new
// period), so exactly one completes whatever the order.
TEST(TwoClosesAtOnce, OneCompletesTheOtherIsRefusedAndTheFilesAreThoseOfOneClose) {
  const Undisturbed& reference = undisturbed("HARBR");
  int refused_as_locked = 0;
  for (int offset_us = -250; offset_us < 6000; offset_us += 250) {
    SCOPED_TRACE(offset_us < 0 ? std::string("second close run before the answers")
                               : "second close started " + std::to_string(offset_us) +
                                     " us after the answers");
    SampleClose close("HARBR");
    {
      HostProcess first(office_of(close), "HARBR", "first", /*held=*/true);
      while (!close.has(".CLOSELOCK")) std::this_thread::sleep_for(std::chrono::microseconds(200));
      std::optional<HostProcess> second;
      if (offset_us < 0) {
        second.emplace(office_of(close), "HARBR", "second");
        second->wait();
        first.answer();
      } else {
        first.answer();
        std::this_thread::sleep_for(std::chrono::microseconds(offset_us));
        second.emplace(office_of(close), "HARBR", "second");
      }
      const bool first_done = first.completed();
      const bool second_done = second->completed();
      EXPECT_NE(first_done, second_done) << "exactly one close completes";
      if (second->refused_as_locked()) ++refused_as_locked;
    }
    EXPECT_EQ(differences(reference.after, close.snapshot()), std::vector<std::string>{});
  }
  EXPECT_GT(refused_as_locked, 0) << "the two closes never met";
}

// How long a whole close of the client takes in a process here, from its start to
// its end: the kills are spread over that, however fast this build (a sanitizer
// build is several times slower) and this machine are.
std::chrono::microseconds whole_close_duration(const std::string& code) {
  SampleClose close(code);
  const auto start = std::chrono::steady_clock::now();
  HostProcess whole(office_of(close), code, "whole");
  whole.wait();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

TEST(KilledClose, IsFinishedOrStartedAfreshByTheNextClose) {
  const Undisturbed& reference = undisturbed("HARBR");
  const std::chrono::microseconds whole = whole_close_duration("HARBR");
  constexpr int kKills = 27;
  constexpr int kRounds = 4;
  int interrupted = 0;
  // A machine busy with other work may stretch the start of a process past every
  // kill of a round: then a further round kills between the earlier ones.
  for (int round = 0; round < kRounds && (round == 0 || interrupted == 0); ++round) {
    for (int kill = 1; kill <= kKills; ++kill) {
      const std::chrono::microseconds after =
          whole * (kill * kRounds + round) / ((kKills + 1) * kRounds);
      SCOPED_TRACE("killed " + std::to_string(after.count()) + " us after its start, of " +
                   std::to_string(whole.count()));
      SampleClose close("HARBR");
      {
        HostProcess victim(office_of(close), "HARBR", "victim");
        std::this_thread::sleep_for(after);
        victim.kill();
      }
      const Snapshot left = without_leftovers(close.snapshot());
      if (close.has(".CLOSING")) {
        ++interrupted;
      } else if (differences(reference.after, left).empty()) {
        continue;  // killed after its last change
      }
      expect_rerun_gives_one_close(close, "HARBR", reference, without_leftovers);
    }
  }
  EXPECT_GT(interrupted, 0) << "no kill fell inside the changes";
}

}  // namespace
}  // namespace tq::faults
