#pragma once
// The one error type of the library: a failure carrying its numeric code.
// File and conversion operations throw it; whoever issued the operation decides
// whether it is fatal, ignored or waited for.

#include <exception>
#include <string>

namespace tq {

namespace code {
inline constexpr int kOverflow = 6;      // a value does not fit its field
inline constexpr int kBadFileSlot = 52;  // operation on a slot that is not open
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;      // operation the open mode does not allow
inline constexpr int kFileAlreadyOpen = 55;  // opening a slot that is in use
inline constexpr int kDiskFull = 61;
inline constexpr int kReadPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;   // record number below 1
inline constexpr int kPermissionDenied = 70;  // refused, or held or locked elsewhere
inline constexpr int kPathFileAccess = 75;    // any other system failure
inline constexpr int kPathNotFound = 76;
}  // namespace code

class Failure : public std::exception {
 public:
  explicit Failure(int code) : code_(code), what_("failure " + std::to_string(code)) {}
  // Code 70 for a file that another opener holds (a sharing or lock violation), as
  // against an access that is simply refused: only a held file is worth waiting for.
  static Failure held_elsewhere() {
    Failure failure(code::kPermissionDenied);
    failure.held_ = true;
    return failure;
  }
  int code() const noexcept { return code_; }
  bool held() const noexcept { return held_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int code_;
  bool held_ = false;
  std::string what_;
};

}  // namespace tq
