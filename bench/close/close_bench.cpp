// The whole close of a large generated client, in this process, on a temporary
// directory, with a scripted operator, timed beside its floor (bench/close/floor.h)
// on the same files in the same run; and the chart-of-accounts roll-forward of a
// client alone. Each iteration starts from the same files. Besides the time, the
// counters give the close as a multiple of the floor, the heap it needed at most,
// the bytes it read and wrote, and its write calls and syncs per close beside the
// floor's. A summary after the run gives those figures per size and how the time
// grows with the client.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/close/counting_file_system.h"
#include "bench/close/floor.h"
#include "bench/close/large_client.h"
#include "bench/close/pristine_client.h"
#include "bench/support/heap_peak.h"
#include "close/confirmation.h"
#include "close/initialisation.h"
#include "close/new_date.h"
#include "context/close_context.h"
#include "context/data_files.h"
#include "entry/entries.h"
#include "ledger/ledger_close.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"
#include "tqhost/script/scripted_operator.h"
#include "tqhost/script/transcript.h"

namespace tq::bench {
namespace {

// Wall and thread CPU time of a stretch, in seconds.
struct Times {
  double wall = 0, cpu = 0;
  Times& operator+=(const Times& other) {
    wall += other.wall;
    cpu += other.cpu;
    return *this;
  }
};

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Work>
Times timed(const Work& work) {
  const auto wall_start = std::chrono::steady_clock::now();
  const double cpu_start = thread_cpu_seconds();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count(),
          thread_cpu_seconds() - cpu_start};
}

void report_traffic(benchmark::State& state, const FileTraffic& total) {
  using benchmark::Counter;
  state.counters["bytes_read"] =
      Counter(static_cast<double>(total.bytes_read), Counter::kAvgIterations, Counter::kIs1024);
  state.counters["bytes_written"] =
      Counter(static_cast<double>(total.bytes_written), Counter::kAvgIterations, Counter::kIs1024);
  state.counters["opens"] = Counter(static_cast<double>(total.opens), Counter::kAvgIterations);
  state.counters["reads"] = Counter(static_cast<double>(total.reads), Counter::kAvgIterations);
  state.counters["writes"] = Counter(static_cast<double>(total.writes), Counter::kAvgIterations);
  state.counters["syncs"] = Counter(static_cast<double>(total.syncs), Counter::kAvgIterations);
}

void add(FileTraffic& total, const FileTraffic& one) {
  total.bytes_read += one.bytes_read;
  total.bytes_written += one.bytes_written;
  total.reads += one.reads;
  total.writes += one.writes;
  total.opens += one.opens;
  total.copies += one.copies;
  total.syncs += one.syncs;
}

// The figures of the last run of each size, for the summary.
struct SizeFigures {
  double client_bytes = 0;
  Times close, floor;  // per close
  std::size_t peak_heap = 0;
  double writes = 0, syncs = 0, floor_syncs = 0;  // per close
};
std::map<int, SizeFigures>& figures_by_size() {
  static std::map<int, SizeFigures> figures;
  return figures;
}

// The whole close of the client at range(0) percent of the largest: confirmation,
// report status, the proposed date and the final message are each answered OK.
// Each iteration first runs the floor on a fresh copy of the same files; only the
// close counts as the iteration's time.
void BM_FullClose(benchmark::State& state) {
  const int percent = static_cast<int>(state.range(0));
  const PristineClient& client = pristine_client(share_of_largest(percent));
  test::TempDir work;
  LinuxFileSystem real(work.path());
  CountingFileSystem files(real);
  FileTraffic total;
  Times close_total, floor_total;
  FloorCalls floor_calls;
  std::size_t peak_heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    client.copy_into(work);
    floor_total += timed([&] {
      const FloorCalls calls = run_floor(work.path(), "BIG", kClosedPeriod, true, kEmployeesKept);
      floor_calls.writes += calls.writes;
      floor_calls.syncs += calls.syncs;
    });
    client.copy_into(work);
    files.reset();
    Transcript transcript(nullptr);
    ScriptedOperator ui("OK\nOK\nOK\nOK\n", transcript);
    Platform platform{files, ui};
    reset_heap_peak();
    state.ResumeTiming();

    close_total += timed([&] { closemo(platform, "BIG"); });

    state.PauseTiming();
    peak_heap = std::max(peak_heap, heap_peak_since_reset());
    if (!ui.finished() || library_values().trace_label != "FindCustomerRecords") {
      state.SkipWithError("the close did not run to its end");
      break;
    }
    add(total, files.traffic());
    state.ResumeTiming();
  }
  if (state.iterations() == 0 || floor_total.wall <= 0) return;
  report_traffic(state, total);
  using benchmark::Counter;
  const auto n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = Counter(floor_total.wall * 1000 / n);
  state.counters["floor_writes"] =
      Counter(static_cast<double>(floor_calls.writes), Counter::kAvgIterations);
  state.counters["floor_syncs"] =
      Counter(static_cast<double>(floor_calls.syncs), Counter::kAvgIterations);
  state.counters["x_floor"] = Counter(close_total.wall / floor_total.wall);
  state.counters["x_floor_cpu"] = Counter(close_total.cpu / floor_total.cpu);
  state.counters["peak_heap"] =
      Counter(static_cast<double>(peak_heap), Counter::kDefaults, Counter::kIs1024);
  figures_by_size()[percent] = {client.bytes(),
                                {close_total.wall / n, close_total.cpu / n},
                                {floor_total.wall / n, floor_total.cpu / n},
                                peak_heap,
                                static_cast<double>(total.writes) / n,
                                static_cast<double>(total.syncs) / n,
                                static_cast<double>(floor_calls.syncs) / n};
}
BENCHMARK(BM_FullClose)
    ->ArgName("percent")
    ->Arg(10)
    ->Arg(32)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// A fixed number of closes, for instruction counts that repeat from run to run.
BENCHMARK(BM_FullClose)->ArgName("percent")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);

// The roll-forward and the capital pass alone, on the files as the close has them
// at that point: initialised, the date chosen, the data files open and the journal
// list collected.
void BM_RollForward(benchmark::State& state) {
  ClientSize size;
  size.accounts = static_cast<int>(state.range(0));
  size.journal_lines = static_cast<int>(state.range(1));
  const PristineClient& client = pristine_client(size);
  test::TempDir work;
  LinuxFileSystem real(work.path());
  CountingFileSystem files(real);
  FileTraffic total;
  for (auto _ : state) {
    state.PauseTiming();
    client.copy_into(work);
    Transcript transcript(nullptr);
    ScriptedOperator ui("OK\nOK\n", transcript);
    Platform platform{files, ui};
    LibraryValues lib;
    lib.client_code = "BIG";
    CloseContext ctx(platform, lib);
    initialise(ctx);
    const std::string confirmation = confirmation_screen(ctx, YtdDetailWarning::kInclude);
    clearing_questions_and_new_date(ctx, confirmation);
    open_data_files(ctx, BalanceCheck::kRefuse);
    collect_journal_list(ctx);
    files.reset();
    state.ResumeTiming();

    roll_forward(ctx);
    capital_pass(ctx);

    state.PauseTiming();
    add(total, files.traffic());
    ctx.close_all();
    state.ResumeTiming();
  }
  report_traffic(state, total);
}
BENCHMARK(BM_RollForward)->Args({5000, 20000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RollForward)->Args({5000, 20000})->Unit(benchmark::kMillisecond)->Iterations(2);

// The slope of log(time) against log(client bytes), fitted by least squares.
template <typename TimeOf>
double growth_exponent(const std::map<int, SizeFigures>& figures, const TimeOf& time_of) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [percent, f] : figures) {
    const double x = std::log(f.client_bytes), y = std::log(time_of(f));
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const auto n = static_cast<double>(figures.size());
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

void print_summary() {
  const auto& figures = figures_by_size();
  if (figures.empty()) return;
  std::printf("\nFull close against its floor (per close)\n");
  std::printf("%8s %10s %10s %10s %8s %10s %10s %8s %10s %8s %8s %11s\n", "percent", "client MB",
              "close ms", "floor ms", "x floor", "close cpu", "floor cpu", "x cpu", "heap MiB",
              "writes", "syncs", "floor syncs");
  for (const auto& [percent, f] : figures) {
    std::printf("%8d %10.1f %10.1f %10.1f %8.2f %10.1f %10.1f %8.2f %10.1f %8.0f %8.0f %11.0f\n",
                percent, f.client_bytes / 1e6, f.close.wall * 1e3, f.floor.wall * 1e3,
                f.close.wall / f.floor.wall, f.close.cpu * 1e3, f.floor.cpu * 1e3,
                f.close.cpu / f.floor.cpu, static_cast<double>(f.peak_heap) / (1 << 20), f.writes,
                f.syncs, f.floor_syncs);
  }
  if (figures.size() >= 2) {
    std::printf("growth exponent (time against client bytes): wall %.2f, cpu %.2f\n",
                growth_exponent(figures, [](const SizeFigures& f) { return f.close.wall; }),
                growth_exponent(figures, [](const SizeFigures& f) { return f.close.cpu; }));
  }
}

}  // namespace
}  // namespace tq::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  tq::bench::print_summary();
  benchmark::Shutdown();
  return 0;
}
