// The layer that changes nothing answers a lock as a look at it finds it: a free
// lock is given (holding nothing), a held one is not, and one that could not be
// made fails as making it would. Nothing reaches the files below.

#include "platform/look_only_file_system.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/linux/linux_file_system.h"
#include "tests/support/temp_dir.h"

namespace tq {
namespace {

// Files whose lock looks give what the test says.
class LookingAt : public LinuxFileSystem {
 public:
  LookingAt(const std::string& base, LockLook look) : LinuxFileSystem(base), look_(look) {}
  LockLook look_at_lock(const std::string&) override { return look_; }
  std::unique_ptr<HeldLock> try_lock(const std::string&) override {
    ADD_FAILURE() << "a lock was taken below the layer";
    return nullptr;
  }

 private:
  LockLook look_;
};

TEST(LookOnlyFileSystem, TakesALockAsALookFindsIt) {
  test::TempDir dir;
  const auto before = dir.tree();
  {
    LookingAt free(dir.path(), LockLook::kFree);
    EXPECT_NE(LookOnlyFileSystem(free).try_lock(".CLOSELOCK"), nullptr);
  }
  {
    LookingAt held(dir.path(), LockLook::kHeld);
    EXPECT_EQ(LookOnlyFileSystem(held).try_lock(".CLOSELOCK"), nullptr);
  }
  LookingAt cannot(dir.path(), LockLook::kCannotBeMade);
  try {
    LookOnlyFileSystem(cannot).try_lock(".CLOSELOCK");
    ADD_FAILURE() << "a lock that cannot be made was given";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::kPermissionDenied);
    EXPECT_FALSE(failure.held());
  }
  EXPECT_EQ(dir.tree(), before);
}

}  // namespace
}  // namespace tq
