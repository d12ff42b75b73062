// What the guards of a close cost beside the close itself, on the largest generated
// client: the lock taken before anything is read, the look for the mark of an
// unfinished close, the look at the books for damage, the checks that "prior" is a
// plain folder and that every file the close changes can be written, and the mark
// written in its two stages and removed. Each iteration runs a whole close on a
// fresh copy of the client, then the guard steps again on another fresh copy (the
// client initialised as the close has it when they run), both in this process on
// the same files; the counters give the guards as a share of the close.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/close/large_client.h"
#include "bench/close/pristine_client.h"
#include "close/client_lock.h"
#include "close/close_commit.h"
#include "close/damaged_books.h"
#include "close/files_to_change.h"
#include "close/initialisation.h"
#include "context/close_context.h"
#include "context/close_mark.h"
#include "entry/entries.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"
#include "tqhost/script/scripted_operator.h"
#include "tqhost/script/transcript.h"

namespace tq::bench {
namespace {

template <typename Work>
double seconds(const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct GuardTimes {
  double lock = 0, damage = 0, writable = 0, mark = 0;
  double total() const { return lock + damage + writable + mark; }
};

// The guard steps on a client initialised as the close has it when they run.
GuardTimes run_guards(const test::TempDir& work, const std::vector<std::string>& names) {
  LinuxFileSystem files(work.path());
  Transcript transcript(nullptr);
  ScriptedOperator ui("", transcript);
  Platform platform{files, ui};
  LibraryValues lib;
  lib.client_code = "BIG";
  CloseContext ctx(platform, lib);
  initialise(ctx);
  ctx.client_lock.reset();

  GuardTimes times;
  times.lock = seconds([&] {
    lock_client(ctx);
    settle_interrupted_close(ctx);
  });
  times.damage = seconds([&] { refuse_damaged_books(ctx); });
  times.writable = seconds([&] {
    refuse_prior_not_a_folder(ctx);
    refuse_unwritable_files(ctx);
  });
  times.mark = seconds([&] {
    mark_close_started(ctx);
    mark_restore_point_complete(ctx, names);
    remove_close_mark(ctx);
  });
  times.lock += seconds([&] { ctx.client_lock.reset(); });  // let go, its file removed
  return times;
}

void BM_GuardsBesideTheClose(benchmark::State& state) {
  const int percent = static_cast<int>(state.range(0));
  const PristineClient& client = pristine_client(share_of_largest(percent));
  test::TempDir work;
  LinuxFileSystem files(work.path());
  double close_total = 0;
  GuardTimes guards;
  for (auto _ : state) {
    client.copy_into(work);
    Transcript transcript(nullptr);
    ScriptedOperator ui("OK\nOK\nOK\nOK\n", transcript);
    Platform platform{files, ui};
    close_total += seconds([&] { closemo(platform, "BIG"); });
    if (!ui.finished()) {
      state.SkipWithError("the close did not run to its end");
      break;
    }
    client.copy_into(work);
    const GuardTimes one = run_guards(work, client.names());
    guards.lock += one.lock;
    guards.damage += one.damage;
    guards.writable += one.writable;
    guards.mark += one.mark;
    state.SetIterationTime(one.total());
  }
  if (state.iterations() == 0 || close_total <= 0) return;
  using benchmark::Counter;
  const auto n = static_cast<double>(state.iterations());
  state.counters["close_ms"] = Counter(close_total * 1000 / n);
  state.counters["lock_ms"] = Counter(guards.lock * 1000 / n);
  state.counters["damage_ms"] = Counter(guards.damage * 1000 / n);
  state.counters["writable_ms"] = Counter(guards.writable * 1000 / n);
  state.counters["mark_ms"] = Counter(guards.mark * 1000 / n);
  state.counters["pct_of_close"] = Counter(100 * guards.total() / close_total);
}
// The iteration's time is the guards' alone, so a time-bound run would close the
// client thousands of times: a fixed number of closes instead.
BENCHMARK(BM_GuardsBesideTheClose)
    ->ArgName("percent")
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
}  // namespace tq::bench

BENCHMARK_MAIN();
