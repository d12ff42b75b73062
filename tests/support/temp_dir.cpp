/*
 * Gives a test its own directory under the system's temporary folder and removes it with all its
 * contents when the object goes. The helpers take paths relative to that directory and go through
 * at(), and tree() captures the contents as a map, so two snapshots can be compared for equality.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tq::test {

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "tqtest-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and templ
  // holds the real name afterwards.
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code does not throw for a file that cannot be removed, which would
  // end the program from a destructor.
  fs::remove_all(path_, ec);
}

std::string TempDir::at(const std::string& relative) const {
  return path_ + "/" + relative;
}

void TempDir::write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
  // Makes missing parent folders first, so that "ABC/GLCOA" can be written into an empty
  // directory.
  fs::create_directories(fs::path(at(relative)).parent_path());
  std::ofstream out(at(relative), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void TempDir::write_text(const std::string& relative, const std::string& text) const {
  write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> TempDir::read(const std::string& relative) const {
  std::ifstream in(at(relative), std::ios::binary);
  // A missing file throws here; otherwise it would look the same as an empty one.
  if (!in) throw std::runtime_error("cannot read " + at(relative));
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string TempDir::read_text(const std::string& relative) const {
  auto bytes = read(relative);
  return std::string(bytes.begin(), bytes.end());
}

bool TempDir::exists(const std::string& relative) const {
  return fs::exists(at(relative));
}

void TempDir::mkdir(const std::string& relative) const {
  fs::create_directories(at(relative));
}

std::map<std::string, std::string> TempDir::tree() const {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    // Names relative to the root keep the random part of the directory's name out of the map.
    const std::string name = fs::relative(entry.path(), path_).generic_string();
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      entries[name] = "<folder>";
    }
  }
  return entries;
}

}  // namespace tq::test
