#pragma once
// A fresh directory per test, removed afterwards, with small file helpers.

#include <cstdint>
#include <map>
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
  // Every file and folder below the directory by its relative path ('/'), with the
  // bytes of each file and "<folder>" for each folder: what a test compares to see
  // that nothing was made, changed or removed.
  std::map<std::string, std::string> tree() const;

 private:
  std::string path_;
};

}  // namespace tq::test
