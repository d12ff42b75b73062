// tqdata check of an office of generated clients, timed beside its floor in the
// same run: every file of every client read once, whole (one listing of the
// office, one of each client folder, and per file one open, one read and one
// close). The counter x_floor gives the check as a multiple of it.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tqdata/client_builder.h"
#include "tqdata/client_source.h"
#include "tqdata/office_check.h"

namespace tq::bench {
namespace {

// `count` clients built from the bakery sample (samples/MAPLE.client), each under
// a code of its own; one in ten has its journal out of balance, so that the
// check's refusals are timed too.
class Office {
 public:
  explicit Office(int count) {
    data::ClientSource source =
        data::read_client_source(std::string(TQ_SOURCE_DIR) + "/samples/MAPLE.client");
    const std::vector<data::JournalRow> journal = source.journal;
    for (int i = 0; i < count; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "C%05d", i);
      source.code = code;
      source.journal = journal;
      if (i % 10 == 9 && !source.journal.empty()) source.journal.front().amount += 1;
      data::build_client(source, dir_.path());
    }
  }
  const std::string& path() const { return dir_.path(); }

 private:
  test::TempDir dir_;
};

const Office& office(int count) {
  static std::map<int, std::unique_ptr<Office>> made;
  auto& office = made[count];
  if (!office) office = std::make_unique<Office>(count);
  return *office;
}

std::vector<std::string> listed(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) throw std::runtime_error("cannot list " + folder);
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if ((entry->d_type == DT_DIR) == folders) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// Every file of every client read once, whole. Returns the bytes read.
std::uint64_t read_every_file(const std::string& base) {
  std::uint64_t total = 0;
  std::vector<char> buffer(1 << 20);
  for (const std::string& client : listed(base, true)) {
    const std::string folder = base + "/" + client;
    for (const std::string& name : listed(folder, false)) {
      const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      ssize_t got = 0;
      while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
        total += static_cast<std::uint64_t>(got);
      }
      ::close(fd);
    }
  }
  return total;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OfficeCheck(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Office& clients = office(count);
  double check_total = 0, floor_total = 0;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto start = std::chrono::steady_clock::now();
    bytes = read_every_file(clients.path());
    floor_total += seconds_since(start);
    state.ResumeTiming();

    start = std::chrono::steady_clock::now();
    const data::OfficeCheck checked = data::check_office({clients.path()});
    check_total += seconds_since(start);

    state.PauseTiming();
    std::size_t ready = 0;
    for (const auto& client : checked.clients) {
      if (client.check.verdict == CloseCheck::Verdict::kReady) ++ready;
    }
    if (checked.clients.size() != static_cast<std::size_t>(count) ||
        ready != static_cast<std::size_t>(count - count / 10)) {
      state.SkipWithError("the check did not find the generated office as it was made");
      break;
    }
    state.ResumeTiming();
  }
  if (floor_total <= 0) return;
  const auto n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = benchmark::Counter(floor_total * 1000 / n);
  state.counters["x_floor"] = benchmark::Counter(check_total / floor_total);
  state.counters["office_bytes"] = benchmark::Counter(static_cast<double>(bytes));
}
BENCHMARK(BM_OfficeCheck)
    ->ArgName("clients")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tq::bench

BENCHMARK_MAIN();
