#include "bench/close/floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tq::bench {

namespace {

constexpr std::size_t kBuffer = 1 << 20;
constexpr std::size_t kJournalRecord = 54;
constexpr std::size_t kEmployeeRecord = 332;

[[noreturn]] void fail(const char* what, const std::string& path) {
  throw std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(errno));
}

class Fd {
 public:
  Fd(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {
    if (fd_ < 0) fail("open", path);
  }
  ~Fd() { ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::vector<std::uint8_t> read_all(const std::string& path) {
  const Fd in(path, O_RDONLY);
  std::vector<std::uint8_t> bytes;
  std::size_t done = 0;
  for (;;) {
    bytes.resize(done + kBuffer);
    const ssize_t n = ::read(in.get(), bytes.data() + done, kBuffer);
    if (n < 0) fail("read", path);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void write_at(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pwrite(fd, data + done, std::min(size - done, kBuffer), static_cast<off_t>(done));
    if (n <= 0) fail("write", path);
    done += static_cast<std::size_t>(n);
  }
}

void write_over(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const Fd out(path, O_WRONLY | O_CREAT);
  write_at(out.get(), data, size, path);
}

void write_new(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const Fd out(path, O_WRONLY | O_CREAT | O_TRUNC);
  write_at(out.get(), data, size, path);
}

void copy_file(const std::string& from, const std::string& to) {
  const Fd in(from, O_RDONLY);
  const Fd out(to, O_WRONLY | O_CREAT | O_TRUNC);
  std::vector<char> buffer(kBuffer);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0) fail("read", from);
    if (n == 0) return;
    if (::write(out.get(), buffer.data(), static_cast<std::size_t>(n)) != n) fail("write", to);
  }
}

std::vector<std::string> plain_files(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) fail("list", directory);
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_type == DT_REG) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// The journal lines carried into the new period: the reversing and recurring ones.
std::size_t carried_lines(const std::vector<std::uint8_t>& journal) {
  std::size_t carried = 0;
  for (std::size_t at = 0; at + kJournalRecord <= journal.size(); at += kJournalRecord) {
    if (std::memcmp(&journal[at], "REVJ", 4) == 0 || std::memcmp(&journal[at], "RECJ", 4) == 0) {
      ++carried;
    }
  }
  return carried;
}

}  // namespace

void run_floor(const std::string& base, const std::string& code, const std::string& period,
               bool year_end, double kept_share) {
  const std::string dir = base + "/" + code + "/";
  auto at = [&](const std::string& name) { return dir + name; };

  copy_file(at("GLTRAN.CTL"), at("GLTRAN" + period + ".CTL"));
  copy_file(at("GLTRAN"), at("GLTRAN" + period));
  copy_file(at("COA.NDX"), at("COA" + period + ".NDX"));
  copy_file(at("GLCOA"), at("GLCOA" + period));

  ::mkdir(at("prior").c_str(), 0777);
  for (const std::string& name : plain_files(dir)) copy_file(at(name), at("prior/" + name));

  read_all(at("COA.NDX"));
  const auto chart = read_all(at("GLCOA"));
  write_over(at("GLCOA"), chart.data(), chart.size());

  const auto journal = read_all(at("GLTRAN"));
  write_over(at("GLTRAN"), journal.data(), carried_lines(journal) * kJournalRecord);
  const std::uint8_t control[39] = {};
  write_over(at("GLTRAN.CTL"), control, sizeof control);
  const std::uint8_t check[12] = {};
  write_over(at("CHECK.CTL"), check, sizeof check);
  const auto client = read_all(at("CLIENT"));
  write_over(at("CLIENT"), client.data(), std::min<std::size_t>(client.size(), 151));

  read_all(at("CIP.NDX"));
  const auto cash_flow = read_all(at("TQCIP"));
  write_over(at("TQCIP"), cash_flow.data(), cash_flow.size());

  const auto employee_index = read_all(at("EMPLOYEE.IDX"));
  const auto employees = read_all(at("EMPLOYEE.FIL"));
  write_over(at("EMPLOYEE.FIL"), employees.data(), employees.size());

  read_all(at("PAYEE.IDX"));
  const auto payees = read_all(at("PAYEE.FIL"));
  write_over(at("PAYEE.FIL"), payees.data(), payees.size());

  ::unlink(at("note01.txt").c_str());
  if (year_end) {
    const auto kept = static_cast<std::size_t>(static_cast<double>(employees.size()) /
                                               kEmployeeRecord * kept_share);
    write_new(at("NEWEMP.IDX"), employee_index.data(), std::min(employee_index.size(), kept * 8));
    write_new(at("NEWEMP.FIL"), employees.data(), kept * kEmployeeRecord);
    for (const char* name : {"EMPLOYEE.IDX", "EMPLOYEE.FIL"}) {
      const std::string old = std::string("oldemp") + std::strchr(name, '.');
      if (::rename(at(name).c_str(), at(old).c_str()) != 0) fail("rename", at(name));
    }
    if (::rename(at("NEWEMP.FIL").c_str(), at("EMPLOYEE.FIL").c_str()) != 0) fail("rename", dir);
    if (::rename(at("NEWEMP.IDX").c_str(), at("EMPLOYEE.IDX").c_str()) != 0) fail("rename", dir);
  }
  const std::string default_client = "\"" + code + "\"\r\n";
  write_new(base + "/DEFAULT.I1", reinterpret_cast<const std::uint8_t*>(default_client.data()),
            default_client.size());
  ::unlink(at("YTDSALES").c_str());
}

}  // namespace tq::bench
