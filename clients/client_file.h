#pragma once
// The client file of a client directory, code + "\client.", as the client list
// reads it: only its length and the client name at the start of record 1.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "records/client_record.h"

namespace tq {

inline constexpr std::size_t kClientRecordLength = client1::kLength;
inline constexpr std::size_t kClientNameWidth = client1::kName.width;

struct ClientFileProbe {
  // false: no client file in an existing directory, which reads as an empty one
  bool present = true;
  std::uint64_t length = 0;
  // The first 35 bytes of record 1 as they stand; bytes past the end of the file
  // read as zero, so an empty file gives 35 zero bytes.
  std::string name;
};

// code + "\client."
std::string client_file_name(const std::string& code);

// The name shown for a client whose file could not be read: 35 blanks.
std::string blank_client_name();

// Opens the client file exclusively for reading and writing (read only when that
// is refused), takes its length and the client name and closes it again. A
// missing client file in an existing directory reads as an empty one (length 0,
// 35 zero bytes) and is not made: looking at a code leaves no file behind.
// Nothing when the file cannot be opened or read, or the directory is missing;
// every failure is passed over. An empty code, or one of blanks only, names no
// client directory: nothing is opened for it.
std::optional<ClientFileProbe> probe_client_file(FileSystem& files, const std::string& code);

}  // namespace tq
