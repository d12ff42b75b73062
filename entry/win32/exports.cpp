// The library's exports as the host calls them: stdcall, undecorated names (see
// tqmclose.def), texts as byte strings in BSTRs. Each export runs the portable
// entry with the Windows file layer and operator; nothing thrown leaves it.

#include "platform/win32/windows_api.h"

#include <oleauto.h>

#include <exception>
#include <string>

#include "entry/entries.h"
#include "platform/win32/operator_probe.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_operator.h"

namespace {

// The bytes of a BSTR passed by reference; a null pointer or a null BSTR is the
// empty text.
std::string bytes_of(const BSTR* text) {
  if (text == nullptr || *text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(*text), SysStringByteLen(*text));
}

// A byte string for the caller, who frees it with SysFreeString.
BSTR byte_string(const std::string& bytes) {
  return SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Runs one entry; a failure that escaped it is reported to a debugger only, since
// the host expects the call to return.
template <typename Entry>
void guarded(const char* name, Entry entry) {
  try {
    entry();
  } catch (const std::exception& failure) {
    OutputDebugStringA((std::string(name) + ": " + failure.what()).c_str());
  } catch (...) {
    OutputDebugStringA((std::string(name) + ": unknown failure").c_str());
  }
}

}  // namespace

extern "C" {

void __stdcall CLOSEMO(BSTR* client_code) {
  guarded("CLOSEMO", [&] {
    const std::string code = bytes_of(client_code);
    tq::Win32FileSystem files;
    tq::Win32Operator ui;
    tq::Platform platform{files, ui};
    const tq::CloseOutcome outcome = tq::closemo(platform, code);
    // for a host that asks how the close ended (tqhost.exe); nobody else listens
    tq::probe::Writer().close_ended(tq::outcome_words(outcome));
  });
}

BSTR __stdcall GETCLI() {
  std::string chosen;
  guarded("GETCLI", [&] {
    tq::Win32FileSystem files;
    tq::Win32Operator ui;
    tq::Platform platform{files, ui};
    chosen = tq::getcli(platform);
  });
  return byte_string(chosen);
}

BSTR __stdcall CALCIT(long* owner_window) {
  std::string total;
  guarded("CALCIT", [&] {
    const long owner = owner_window != nullptr ? *owner_window : 0;
    tq::Win32FileSystem files;
    tq::Win32Operator ui;
    tq::Platform platform{files, ui};
    total = tq::calcit(platform, static_cast<std::int32_t>(owner));
  });
  return byte_string(total);
}

}  // extern "C"
