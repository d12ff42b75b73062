#pragma once
// A fresh directory per test, removed afterwards, with small file helpers.

#include <cstdint>
#include <string>
#include <vector>

namespace tq::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative (relative uses '/').
  std::string at(const std::string& relative) const;
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
  void write_text(const std::string& relative, const std::string& text) const;
  std::vector<std::uint8_t> read(const std::string& relative) const;
  std::string read_text(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  void mkdir(const std::string& relative) const;

 private:
  std::string path_;
};

}  // namespace tq::test
