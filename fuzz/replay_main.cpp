// Runs a fuzz target without a fuzzing engine: every seed file once, then a fixed
// number of inputs made by mutating the seeds with a fixed random seed, so that
// each run tries the same inputs. An input that breaks the target is written to
// "fuzz-failure.bin" in the current directory before the run stops.
//
//   <target>_replay [--runs N] [--seed S] (file | directory)...

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Input = std::vector<std::uint8_t>;

// The input under test, not owned; null between runs, so a signal arriving then writes no file.
const Input* current = nullptr;

// Runs inside a signal handler too, so it keeps to open, write and close; streams or allocation
// could deadlock or fail after a crash.
void keep_current_input() {
  if (current == nullptr) return;
  const int fd = ::open("fuzz-failure.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const ssize_t written = ::write(fd, current->data(), current->size());
  (void)written;
  ::close(fd);
  const char note[] = "input kept in fuzz-failure.bin\n";
  const ssize_t noted = ::write(2, note, sizeof note - 1);
  (void)noted;
}

// Restoring the default action before raising again lets the process end with the original signal
// as its status instead of re-entering this handler.
void on_fatal_signal(int signal) {
  keep_current_input();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A failed FUZZ_CHECK aborts and so reaches on_fatal_signal; a std::exception is caught here and
// exits with 1. Anything else thrown ends in terminate, whose abort also reaches the handler while
// current is still set.
void run(const Input& input) {
  current = &input;
  try {
    LLVMFuzzerTestOneInput(input.data(), input.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "exception escaped the target: %s\n", error.what());
    keep_current_input();
    std::exit(1);
  }
  current = nullptr;
}

Input read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(in), {});
}

std::vector<Input> load_seeds(const std::vector<std::string>& paths) {
  std::vector<Input> seeds;
  for (const auto& path : paths) {
    if (std::filesystem::is_directory(path)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      // Directory order is unspecified; sorting keeps each seed at the same index, on which the
      // mutator's random picks depend.
      std::sort(files.begin(), files.end());
      for (const auto& file : files) seeds.push_back(read_file(file));
    } else if (std::filesystem::is_regular_file(path)) {
      seeds.push_back(read_file(path));
    } else {
      std::fprintf(stderr, "no such seed file or directory: %s\n", path.c_str());
      // Status 2 tells a bad path from an input that broke the target.
      std::exit(2);
    }
  }
  return seeds;
}

// Derives inputs from the seeds, drawing every choice from one generator, so an added or removed
// draw changes all later inputs. It keeps a reference to the seeds, which must outlive it.
class Mutator {
 public:
  Mutator(const std::vector<Input>& seeds, std::uint64_t seed) : seeds_(seeds), random_(seed) {
    // Edge values and number characters join every byte seen in the seeds, each once; the
    // dictionary is therefore never empty, even without seeds.
    std::set<std::uint8_t> bytes = {0, 0xFF, 0x80, 0x7F, ' ', '0', '9', '.', '-', '+'};
    for (const auto& input : seeds) bytes.insert(input.begin(), input.end());
    dictionary_.assign(bytes.begin(), bytes.end());
  }

  Input next() {
    Input input = seeds_.empty() ? Input{} : seeds_[below(seeds_.size())];
    const std::size_t mutations = 1 + below(5);
    for (std::size_t i = 0; i < mutations; ++i) mutate(input);
    // The cap comes after one to five stacked mutations, so pieces may grow the input past it
    // meanwhile.
    if (input.size() > kMaxSize) input.resize(kMaxSize);
    return input;
  }

 private:
  static constexpr std::size_t kMaxSize = 4096;

  // Returns 0 to n - 1. For n of 0 it returns 0 without a draw, avoiding a division by zero. Plain
  // modulo gives the same picks with every standard library, which the standard distributions do
  // not promise.
  std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
  std::uint8_t any_byte() {
    return below(2) == 0 ? dictionary_[below(dictionary_.size())]
                         : static_cast<std::uint8_t>(random_());
  }

  void mutate(Input& input) {
    const auto at = [&] { return static_cast<std::ptrdiff_t>(below(input.size())); };
    switch (below(7)) {
      case 0:  // replace a byte
        if (!input.empty()) input[static_cast<std::size_t>(at())] = any_byte();
        break;
      case 1:  // insert a byte
        input.insert(input.begin() + (input.empty() ? 0 : at()), any_byte());
        break;
      case 2:  // delete a byte
        if (!input.empty()) input.erase(input.begin() + at());
        break;
      case 3:  // flip a bit
        if (!input.empty()) input[static_cast<std::size_t>(at())] ^= std::uint8_t(1u << below(8));
        break;
      case 4: {  // repeat a piece
        if (input.empty()) break;
        const auto from = at();
        // One to 16 bytes, but never past the end: with 10 bytes and from at 7, the length is 1 to
        // 3.
        const auto length = static_cast<std::ptrdiff_t>(
            1 + below(std::min<std::size_t>(16, input.size() - static_cast<std::size_t>(from))));
        // The piece is copied first because insert must not be given iterators into the vector it
        // changes.
        const Input piece(input.begin() + from, input.begin() + from + length);
        input.insert(input.begin() + at(), piece.begin(), piece.end());
        break;
      }
      case 5: {  // splice with another seed
        if (seeds_.empty()) break;
        const Input& other = seeds_[below(seeds_.size())];
        // Keeps a random prefix, possibly empty or whole, and appends a random tail of the other
        // seed.
        input.resize(below(input.size() + 1));
        input.insert(input.end(),
                     other.begin() + static_cast<std::ptrdiff_t>(below(other.size() + 1)),
                     other.end());
        break;
      }
      default:  // cut the end
        input.resize(below(input.size() + 1));
        break;
    }
  }

  const std::vector<Input>& seeds_;
  std::mt19937_64 random_;
  std::vector<std::uint8_t> dictionary_;
};

}  // namespace

int main(int argc, char** argv) {
  long runs = 20000;
  std::uint64_t seed = 1;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, without its value, falls through and is taken as a path.
    if ((arg == "--runs" || arg == "--seed") && i + 1 < argc) {
      const auto value = std::strtoull(argv[++i], nullptr, 10);
      if (arg == "--runs") runs = static_cast<long>(value);
      if (arg == "--seed") seed = value;
    } else {
      paths.push_back(arg);
    }
  }
  std::signal(SIGABRT, on_fatal_signal);
  std::signal(SIGSEGV, on_fatal_signal);
  std::signal(SIGFPE, on_fatal_signal);

  const std::vector<Input> seeds = load_seeds(paths);
  // Seeds run unchanged and uncapped before any mutation; with no paths given, mutations start
  // from an empty input.
  for (const auto& input : seeds) run(input);
  Mutator mutator(seeds, seed);
  for (long i = 0; i < runs; ++i) run(mutator.next());
  std::printf("%zu seed inputs and %ld mutated inputs passed\n", seeds.size(), runs);
  return 0;
}
