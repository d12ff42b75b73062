#include "close/client_lock.h"

#include <optional>
#include <string>

#include "context/refusal.h"

namespace tq {

namespace {

// A code that names no client (a folder without a client file, "..", a mistyped
// path, a client file that is empty) must not leave empty record files behind, so
// this only looks. Nothing when there is a client file that holds anything.
std::optional<std::string> no_client_file(CloseContext& ctx) {
  const auto found = ctx.fs().attributes(ctx.client_file("\\CLIENT."));
  if (!found || found->directory) return "(no client file in its folder).";
  if (found->size == 0) return "(its client file is empty).";
  return std::nullopt;
}

// One try at the lock, held by ctx when taken. A lock file that could not be made
// or opened because access was refused (70) gives that failure back; every other
// failure goes to the error trap as ever.
std::optional<Failure> try_client_lock(CloseContext& ctx, const std::string& lock_file) {
  try {
    ctx.attempt([&] { ctx.client_lock = ctx.fs().try_lock(lock_file); });
  } catch (const Failure& failure) {
    if (failure.held() || failure.code() != code::kPermissionDenied) throw;
    return failure;
  }
  return std::nullopt;
}

bool lock_file_there(CloseContext& ctx, const std::string& lock_file) {
  return ctx.fs().attributes(lock_file).has_value();
}

[[noreturn]] void refuse_folder_not_writable(CloseContext& ctx) {
  refuse_close(ctx,
               refusal_text("The folder " + ctx.client_file("") + " cannot be written",
                            "(it is read-only, or this user may not make files in it).",
                            "Make it writable and start the close again"),
               Refusal::kFileNotWritable);
}

[[noreturn]] void refuse_being_closed(CloseContext& ctx) {
  refuse_close(ctx,
               refusal_text("This client is being closed at this moment",
                            "(in another window or on another workstation).",
                            "Wait until that close has finished."),
               Refusal::kClientBeingClosed);
}

}  // namespace

void lock_client(CloseContext& ctx) {
  if (const std::optional<std::string> why = no_client_file(ctx)) {
    refuse_close(
        ctx,
        refusal_text("There is no client " + ctx.lib.client_code, *why,
                     "Choose the client with Change Client or create it in Client Maintenance"),
        Refusal::kNoClient);
  }
  const std::string lock_file = ctx.client_file(kCloseLockName);
  std::optional<Failure> refused = try_client_lock(ctx, lock_file);
  if (ctx.client_lock) return;
  // A close holds its lock file for as long as it holds the lock. Access refused
  // with no lock file there: the folder would not let the file be made (a
  // read-only folder or volume, no right to make files in it); or a holder's file,
  // which this user may not open, went with its holder just then, which one more
  // try tells. A lock file that is there is a holder's, or one left behind.
  if (refused && !lock_file_there(ctx, lock_file)) {
    refused = try_client_lock(ctx, lock_file);
    if (ctx.client_lock) return;
    if (refused && !lock_file_there(ctx, lock_file)) refuse_folder_not_writable(ctx);
  }
  if (refused) throw *refused;  // a lock file there that this user may not open
  refuse_being_closed(ctx);
}

}  // namespace tq
