#pragma once
// tqmclose.dll loaded as the package's host loads it (LoadLibrary, GetProcAddress
// of the three exports) and called with real BSTRs.

#include "platform/win32/windows_api.h"

#include <oleauto.h>

#include <string>

namespace tq::host::win32 {

class Library {
 public:
  // Throws std::runtime_error when the library or one of its exports is missing.
  explicit Library(const char* file_name);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void closemo(const std::string& client_code);
  std::string getcli();
  std::string calcit(long owner_window);

 private:
  using Closemo = void(__stdcall*)(BSTR*);
  using Getcli = BSTR(__stdcall*)();
  using Calcit = BSTR(__stdcall*)(long*);

  HMODULE module_ = nullptr;
  Closemo closemo_ = nullptr;
  Getcli getcli_ = nullptr;
  Calcit calcit_ = nullptr;
};

}  // namespace tq::host::win32
