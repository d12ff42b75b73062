#include "clients/client_file.h"

#include <array>
#include <memory>

#include "platform/failure.h"
#include "records/fields.h"

namespace tq {

namespace {

std::unique_ptr<File> open_client_file(FileSystem& files, const std::string& name) {
  try {
    return files.open(name, Access::kReadWrite, Share::kExclusive, Creation::kOpenExisting);
  } catch (const Failure& failure) {
    if (failure.code() == code::kFileNotFound) throw;
    return files.open(name, Access::kRead, Share::kExclusive, Creation::kOpenExisting);
  }
}

}  // namespace

// Spelled as the files are usually spelled on disk, so that the name is found as
// written, without trying other spellings first.
std::string client_file_name(const std::string& code) {
  return code + "\\CLIENT.";
}

std::string blank_client_name() {
  return std::string(kClientNameWidth, ' ');
}

std::optional<ClientFileProbe> probe_client_file(FileSystem& files, const std::string& code) {
  // Blanks alone are dropped from a name, so they name no directory either.
  if (trim(code).empty()) return std::nullopt;
  try {
    auto file = open_client_file(files, client_file_name(code));
    std::array<std::uint8_t, kClientRecordLength> record{};
    ClientFileProbe probe;
    probe.length = file->size();
    file->read(0, record);
    probe.name = get_text(record, client1::kName);
    return probe;
  } catch (const Failure& failure) {
    // A missing file (53, not a missing directory, 76) reads as an empty one.
    if (failure.code() != code::kFileNotFound) return std::nullopt;
    ClientFileProbe missing;
    missing.present = false;
    missing.name.assign(kClientNameWidth, '\0');
    return missing;
  }
}

}  // namespace tq
