#include "tqhost/win32/library_entries.h"

#include <stdexcept>

#include <fmt/format.h>

namespace tq::host::win32 {

namespace {

template <typename Function>
Function export_of(HMODULE module, const char* file_name, const char* name) {
  FARPROC found = GetProcAddress(module, name);
  if (found == nullptr)
    throw std::runtime_error(fmt::format("{} does not export {}", file_name, name));
  return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

// The bytes of a returned BSTR, which the caller frees.
std::string take(BSTR text) {
  if (text == nullptr) return {};
  std::string bytes(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  return bytes;
}

}  // namespace

Library::Library(const char* file_name) {
  module_ = LoadLibraryA(file_name);
  if (module_ == nullptr) {
    throw std::runtime_error(
        fmt::format("cannot load {} (system error {})", file_name, GetLastError()));
  }
  try {
    closemo_ = export_of<Closemo>(module_, file_name, "CLOSEMO");
    getcli_ = export_of<Getcli>(module_, file_name, "GETCLI");
    calcit_ = export_of<Calcit>(module_, file_name, "CALCIT");
  } catch (...) {
    FreeLibrary(module_);
    throw;
  }
}

Library::~Library() {
  FreeLibrary(module_);
}

void Library::closemo(const std::string& client_code) {
  BSTR code = SysAllocStringByteLen(client_code.data(), static_cast<UINT>(client_code.size()));
  closemo_(&code);
  SysFreeString(code);
}

std::string Library::getcli() {
  return take(getcli_());
}

std::string Library::calcit(long owner_window) {
  return take(calcit_(&owner_window));
}

}  // namespace tq::host::win32
