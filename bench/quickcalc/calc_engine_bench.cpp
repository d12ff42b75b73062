// The engine over long key sequences: pad keys, each followed by the entry
// box's report, as the dialog drives it.

#include <string>

#include <benchmark/benchmark.h>

#include "quickcalc/calc_engine.h"

namespace {

// A sequence that adds, multiplies, divides and subtracts in turn.
std::string key_sequence(int operations) {
  static const char* const kSteps[] = {"125.50+", "3*", "7/", "19.99-", "0.015+"};
  std::string keys;
  for (int i = 0; i < operations; ++i) keys += kSteps[i % 5];
  return keys;
}

void BM_KeyedOperations(benchmark::State& state) {
  const std::string keys = key_sequence(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    tq::CalcEngine engine;
    for (char key : keys) {
      engine.append(key);
      engine.entry_changed(engine.entry());
    }
    benchmark::DoNotOptimize(engine.total());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()));
}
BENCHMARK(BM_KeyedOperations)->Arg(100)->Arg(10000);

void BM_EnteredPowersAndDisplay(benchmark::State& state) {
  for (auto _ : state) {
    tq::CalcEngine engine;
    for (int i = 0; i < state.range(0); ++i) {
      engine.entry_changed(i % 2 == 0 ? "1.5^3" : "/1.01");
      engine.confirm();
      benchmark::DoNotOptimize(engine.total_text());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnteredPowersAndDisplay)->Arg(1000);

}  // namespace
