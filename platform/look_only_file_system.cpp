/*
 * Turns changes into code 70 failures and lets looks through to the wrapped file system. In open
 * the order matters: attributes, then whether the file may be written, then a real open for
 * reading, so that the wrapped system's own errors come first.
 */
#include "platform/look_only_file_system.h"

#include "platform/failure.h"

namespace tq {

namespace {

[[noreturn]] void refuse_change() {
  throw Failure(code::kPermissionDenied);
}

}  // namespace

std::unique_ptr<File> LookOnlyFileSystem::open(const std::string& path, Access access, Share share,
                                               Creation creation) {
  const auto found = inner().attributes(path);
  if (!found && creation != Creation::kOpenExisting) {
    // Opened as asked it would be made: missing, or a folder on the way missing.
    inner().open(path, Access::kRead, share, Creation::kOpenExisting);
    // Reached only when the open above succeeds although no attributes were found, as when the
    // file appears in between; it still counts as missing.
    throw Failure(code::kFileNotFound);
  }
  const bool writes = access != Access::kRead || creation == Creation::kCreateOrTruncate;
  if (writes && found && !found->directory && !inner().writable(path)) refuse_change();
  auto file = inner().open(path, Access::kRead, share, Creation::kOpenExisting);
  // Refused only after the open, so that a file held elsewhere reports that first.
  if (creation == Creation::kCreateOrTruncate) refuse_change();
  return file;
}

void LookOnlyFileSystem::copy(const std::string&, const std::string&) {
  refuse_change();
}
void LookOnlyFileSystem::rename(const std::string&, const std::string&) {
  refuse_change();
}
void LookOnlyFileSystem::remove(const std::string&) {
  refuse_change();
}
void LookOnlyFileSystem::make_directory(const std::string&) {
  refuse_change();
}
std::unique_ptr<HeldLock> LookOnlyFileSystem::try_lock(const std::string& path) {
  switch (inner().look_at_lock(path)) {
    case LockLook::kFree:
      return std::make_unique<HeldLock>();
    case LockLook::kHeld:
      return nullptr;
    case LockLook::kCannotBeMade:
      break;
  }
  refuse_change();
}
void LookOnlyFileSystem::replace(const std::string&, const std::string&) {
  refuse_change();
}
// Nothing was written that could be made durable.
void LookOnlyFileSystem::sync_path(const std::string&) {}

}  // namespace tq
