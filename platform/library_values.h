#pragma once
// Values that live as long as the library is loaded and carry from one call of an
// entry to the next (the close and the client selection share them).

#include <string>
#include <vector>

namespace tq {

struct LibraryValues {
  std::string data_directory;  // put before the client code in every file name
  std::string trace_label;     // the step that ran last
  std::string client_code;
  std::string client_name;
  bool demo_mode = false;

  // The client list's arrays outlive a call of GETCLI: positions past the count
  // may still hold what an earlier call left there.
  std::vector<std::string> client_codes;
  std::vector<std::string> client_names;
};

}  // namespace tq
