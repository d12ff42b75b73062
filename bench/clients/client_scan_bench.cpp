// The change-client list built by scanning a directory of client folders (no
// "clientpaths" list yet), timed beside a minimal scan of the same folders in the
// same run: one listing, and for each folder one open, one read of the client
// record and one close. The counter x_minimal gives the scan as a multiple of it.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "clients/client_list.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"

namespace tq::bench {
namespace {

constexpr std::size_t kClientRecord = 151;

// `count` client folders, each with a client file of two records.
class ClientFolders {
 public:
  explicit ClientFolders(int count) {
    for (int i = 0; i < count; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "C%05d", i);
      std::string record(2 * kClientRecord, ' ');
      record.replace(0, 20, "Generated client " + std::to_string(i % 1000));
      dir_.mkdir(code);
      dir_.write_text(std::string(code) + "/CLIENT", record);
    }
  }
  const std::string& path() const { return dir_.path(); }

 private:
  test::TempDir dir_;
};

const ClientFolders& folders(int count) {
  static std::map<int, std::unique_ptr<ClientFolders>> made;
  auto& folders = made[count];
  if (!folders) folders = std::make_unique<ClientFolders>(count);
  return *folders;
}

// The least a scan must do: list the folders, open each client file, read its
// first record, close it. Returns how many client files hold anything.
int minimal_scan(const std::string& base) {
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) throw std::runtime_error("cannot list " + base);
  int clients = 0;
  char record[kClientRecord];
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_type != DT_DIR || entry->d_name[0] == '.') continue;
    const std::string name = base + "/" + entry->d_name + "/CLIENT";
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::pread(fd, record, sizeof record, 0) > 0) ++clients;
    ::close(fd);
  }
  ::closedir(dir);
  return clients;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ClientScan(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const ClientFolders& clients = folders(count);
  LinuxFileSystem files(clients.path());
  std::vector<std::string> codes, names;
  double scan_total = 0, minimal_total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto start = std::chrono::steady_clock::now();
    const int found = minimal_scan(clients.path());
    minimal_total += seconds_since(start);
    state.ResumeTiming();

    start = std::chrono::steady_clock::now();
    ClientList list(files, codes, names);
    list.build();
    scan_total += seconds_since(start);

    state.PauseTiming();
    if (found != count || list.count() != static_cast<std::size_t>(count) || !list.scanned()) {
      state.SkipWithError("the scan did not list every client folder");
      break;
    }
    state.ResumeTiming();
  }
  if (minimal_total <= 0) return;
  const auto n = static_cast<double>(state.iterations());
  state.counters["minimal_ms"] = benchmark::Counter(minimal_total * 1000 / n);
  state.counters["x_minimal"] = benchmark::Counter(scan_total / minimal_total);
}
BENCHMARK(BM_ClientScan)
    ->ArgName("folders")
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tq::bench

BENCHMARK_MAIN();
