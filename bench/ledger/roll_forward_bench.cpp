// The ledger close over a large chart of accounts: 5000 accounts, 20000 journal
// lines (prior-period adjustments of every age, reversing and recurring lines), on
// real files. Each iteration starts from the same files.
#include <benchmark/benchmark.h>

#include <random>

#include "context/data_files.h"
#include "ledger/ledger_close.h"
#include "records/date_text.h"
#include "records/fields.h"
#include "tests/ledger/ledger_fixture.h"

namespace tq {
namespace {

// Generates the ledger files once and keeps their bytes, so that each benchmark can put the same
// starting state back. The constructor fills the fixture, restore rewrites the three files, and
// prepare brings a new context to the point where the close passes can run.
struct LargeClient {
  test::LedgerFixture f;
  Bytes chart, journal, control;

  LargeClient(int accounts, int lines) {
    f.client(12, "063023", "1231", 6, 1, "073123");
    std::mt19937 rng(7);
    std::vector<test::AccountSpec> specs;
    for (int i = 0; i < accounts; ++i) {
      const int number = i < accounts / 2 ? 1000 + i : 4000 + i;  // half income statement
      // Braced initialisers are evaluated left to right, which keeps the draws in a fixed order.
      // Debits and credits are drawn independently, so they need not balance; the files are opened
      // with BalanceCheck::kSkip.
      specs.push_back({.number = std::to_string(number),
                       .history = test::runs({{static_cast<double>(rng() % 100000) / 100, 13}}),
                       .debits = static_cast<double>(rng() % 5000),
                       .credits = -static_cast<double>(rng() % 5000)});
    }
    specs[accounts / 4].number = "3000";
    f.chart(specs);
    std::vector<test::LineSpec> journal_lines;
    // PADJ stands twice, so about two lines in five carry it.
    const char* codes[] = {"PADJ", "PADJ", "REVJ", "RECJ", "GJ"};
    for (int i = 0; i < lines; ++i) {
      const int back = static_cast<int>(rng() % 20);  // months back, up to 19
      // Counted in months from June 2023, which is 24281: 19 back is 24262, giving month 11 of
      // 2021.
      const int total = 2023 * 12 + 5 - back;
      const std::string date = two_digits(total % 12 + 1) + "15" + two_digits(total / 12 % 100);
      journal_lines.push_back({codes[rng() % 5], date, specs[rng() % accounts].number,
                               static_cast<double>(rng() % 20000) / 100 - 100});
    }
    f.journal(journal_lines);
    // Read back only after the chart and the journal are written, since these bytes are what
    // restore puts back.
    chart = f.file("GLCOA");
    journal = f.file("GLTRAN");
    control = f.file("GLTRAN.CTL");
  }

  void restore() const {
    f.put_file("GLCOA", chart);
    f.put_file("GLTRAN", journal);
    f.put_file("GLTRAN.CTL", control);
  }
  // Expects files fresh from restore and a newly made context. The data files are opened before
  // the journal list is collected.
  void prepare(CloseContext& ctx) const {
    ctx.client = f.ctx.client;
    ctx.period = f.ctx.period;
    ctx.dates = f.ctx.dates;
    ctx.arm_trap();
    open_data_files(ctx, BalanceCheck::kSkip);
    collect_journal_list(ctx);
  }
};

// Restoring the files and preparing the context happen with the clock stopped; the two passes and
// close_all are timed. Throughput is counted in accounts, the first argument.
void BM_RollForward(benchmark::State& state) {
  LargeClient client(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    client.restore();
    CloseContext ctx(client.f.platform, client.f.lib);
    client.prepare(ctx);
    state.ResumeTiming();
    roll_forward(ctx);
    capital_pass(ctx);
    ctx.close_all();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RollForward)->Args({5000, 20000})->Unit(benchmark::kMillisecond);

void BM_CarryForward(benchmark::State& state) {
  LargeClient client(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // Set once on the fixture, which outlives the contexts of the single iterations.
  client.f.ctx.client.record1.assign(151, ' ');
  for (auto _ : state) {
    state.PauseTiming();
    client.restore();
    CloseContext ctx(client.f.platform, client.f.lib);
    client.prepare(ctx);
    // Assigned again after prepare, so the timed call starts from the 151 blanks whatever opening
    // the files did to the record.
    ctx.client.record1 = client.f.ctx.client.record1;
    state.ResumeTiming();
    carry_forward_and_complete(ctx);
  }
  // Counted in journal lines, the second argument, unlike BM_RollForward.
  state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_CarryForward)->Args({5000, 20000})->Unit(benchmark::kMillisecond);

// One context serves all iterations and the files are opened once, outside the loop, so only the
// collecting is timed. The chart stays at 100 accounts while the argument sets the number of
// lines.
void BM_CollectJournalList(benchmark::State& state) {
  LargeClient client(100, static_cast<int>(state.range(0)));
  CloseContext ctx(client.f.platform, client.f.lib);
  ctx.client = client.f.ctx.client;
  ctx.arm_trap();
  open_data_files(ctx, BalanceCheck::kSkip);
  for (auto _ : state) collect_journal_list(ctx);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectJournalList)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tq
