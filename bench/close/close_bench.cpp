// The whole close of a large generated client, in this process, on a temporary
// directory, with a scripted operator; and the chart-of-accounts roll-forward of
// the same client alone. Each iteration starts from the same files. Besides the
// time, the counters give the bytes the close read and wrote per close.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "bench/close/counting_file_system.h"
#include "bench/close/large_client.h"
#include "close/close_context.h"
#include "close/confirmation.h"
#include "close/data_files.h"
#include "close/initialisation.h"
#include "close/new_date.h"
#include "entry/entries.h"
#include "host/tqdata/client_builder.h"
#include "ledger/ledger_close.h"
#include "platform/linux/linux_file_system.h"
#include "platform/script/scripted_operator.h"
#include "platform/script/transcript.h"
#include "tests/support/temp_dir.h"

namespace tq::bench {
namespace {

namespace fs = std::filesystem;

// The generated client built once into a pristine directory; each iteration gets
// a fresh copy of it.
class LargeClientFiles {
 public:
  explicit LargeClientFiles(const ClientSize& size) {
    data::build_client(large_client(size), pristine_.path());
  }
  void restore(const test::TempDir& work) const {
    fs::remove_all(work.at("BIG"));
    fs::remove(work.at("DEFAULT.I1"));
    fs::copy(pristine_.at("BIG"), work.at("BIG"), fs::copy_options::recursive);
  }

 private:
  test::TempDir pristine_;
};

const LargeClientFiles& large_client_files(const ClientSize& size) {
  static const LargeClientFiles files(size);
  return files;
}

ClientSize size_of(const benchmark::State& state) {
  ClientSize size;
  size.accounts = static_cast<int>(state.range(0));
  size.journal_lines = static_cast<int>(state.range(1));
  return size;
}

void report_traffic(benchmark::State& state, const FileTraffic& total) {
  using benchmark::Counter;
  state.counters["bytes_read"] =
      Counter(static_cast<double>(total.bytes_read), Counter::kAvgIterations, Counter::kIs1024);
  state.counters["bytes_written"] =
      Counter(static_cast<double>(total.bytes_written), Counter::kAvgIterations, Counter::kIs1024);
  state.counters["opens"] = Counter(static_cast<double>(total.opens), Counter::kAvgIterations);
  state.counters["record_reads"] =
      Counter(static_cast<double>(total.reads), Counter::kAvgIterations);
  state.counters["record_writes"] =
      Counter(static_cast<double>(total.writes), Counter::kAvgIterations);
}

void add(FileTraffic& total, const FileTraffic& one) {
  total.bytes_read += one.bytes_read;
  total.bytes_written += one.bytes_written;
  total.reads += one.reads;
  total.writes += one.writes;
  total.opens += one.opens;
  total.copies += one.copies;
}

// The whole close: confirmation, report status, the proposed date and the final
// message are each answered OK.
void BM_FullClose(benchmark::State& state) {
  const LargeClientFiles& client = large_client_files(size_of(state));
  test::TempDir work;
  LinuxFileSystem real(work.path());
  CountingFileSystem files(real);
  FileTraffic total;
  for (auto _ : state) {
    state.PauseTiming();
    client.restore(work);
    files.reset();
    Transcript transcript(nullptr);
    ScriptedOperator ui("OK\nOK\nOK\nOK\n", transcript);
    Platform platform{files, ui};
    state.ResumeTiming();

    closemo(platform, "BIG");

    state.PauseTiming();
    if (!ui.finished() || library_values().trace_label != "FindCustomerRecords") {
      state.SkipWithError("the close did not run to its end");
      break;
    }
    add(total, files.traffic());
    state.ResumeTiming();
  }
  report_traffic(state, total);
}
BENCHMARK(BM_FullClose)->Args({5000, 20000})->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed number of closes, for instruction counts that repeat from run to run.
BENCHMARK(BM_FullClose)->Args({5000, 20000})->Unit(benchmark::kMillisecond)->Iterations(2);

// The roll-forward and the capital pass alone, on the files as the close has them
// at that point: initialised, the date chosen, the data files open and the journal
// list collected.
void BM_RollForward(benchmark::State& state) {
  const LargeClientFiles& client = large_client_files(size_of(state));
  test::TempDir work;
  LinuxFileSystem real(work.path());
  CountingFileSystem files(real);
  FileTraffic total;
  for (auto _ : state) {
    state.PauseTiming();
    client.restore(work);
    Transcript transcript(nullptr);
    ScriptedOperator ui("OK\nOK\n", transcript);
    Platform platform{files, ui};
    LibraryValues lib;
    lib.client_code = "BIG";
    CloseContext ctx(platform, lib);
    initialise(ctx);
    confirmation_screen(ctx, YtdDetailWarning::kInclude);
    clearing_questions_and_new_date(ctx);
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

}  // namespace
}  // namespace tq::bench

BENCHMARK_MAIN();
