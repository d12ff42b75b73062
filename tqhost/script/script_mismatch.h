#pragma once
// A script line that does not fit the waiting request, or a script that ends while
// a request waits. what() is one line naming the script line (or the end of the
// script) and the request with its title; the host stops with status 3.

#include <stdexcept>

namespace tq {

class ScriptMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tq
