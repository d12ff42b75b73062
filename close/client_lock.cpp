#include "close/client_lock.h"

#include <string>

#include "close/refusal.h"

namespace tq {

namespace {

constexpr const char* kCrLf = "\r\n";

// A code that names no client (a folder without a client file, "..", a mistyped
// path) must not leave empty record files behind, so this only looks.
bool client_file_present(CloseContext& ctx) {
  const auto found = ctx.fs().attributes(ctx.client_file("\\CLIENT."));
  return found && !found->directory && found->size > 0;
}

}  // namespace

void lock_client(CloseContext& ctx) {
  if (!client_file_present(ctx)) {
    refuse_close(ctx,
                 "   There is no client " + ctx.lib.client_code + "    " + kCrLf +
                     "(no client file in its folder)." + kCrLf +
                     "Choose the client with Change Client or create it in Client Maintenance" +
                     kCrLf + "Click OK to return to menu",
                 Refusal::kNoClient);
  }
  ctx.attempt([&] { ctx.client_lock = ctx.fs().try_lock(ctx.client_file(kCloseLockName)); });
  if (!ctx.client_lock) {
    refuse_close(ctx,
                 std::string("   This client is being closed at this moment    ") + kCrLf +
                     "(in another window or on another workstation)." + kCrLf +
                     "Wait until that close has finished." + kCrLf + "Click OK to return to menu",
                 Refusal::kClientBeingClosed);
  }
}

}  // namespace tq
