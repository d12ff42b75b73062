#pragma once
// The generated client built once into a directory of its own, so that every
// iteration of a benchmark starts from a fresh copy of the same files.

#include <string>
#include <vector>

#include "bench/close/large_client.h"
#include "tests/support/temp_dir.h"

namespace tq::bench {

class PristineClient {
 public:
  explicit PristineClient(const ClientSize& size);
  // Replaces the client (and the default file a close leaves) in work by a fresh copy.
  void copy_into(const test::TempDir& work) const;
  // The names of the client's files, as a close lists what it copies into "prior".
  const std::vector<std::string>& names() const { return names_; }
  // The bytes of all its files.
  double bytes() const { return bytes_; }

 private:
  test::TempDir built_;
  std::vector<std::string> names_;
  double bytes_ = 0;
};

// The client of that size, built at the first request for it.
const PristineClient& pristine_client(const ClientSize& size);

}  // namespace tq::bench
