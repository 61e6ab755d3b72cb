#include "files/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "support/lock_holder.h"
#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

using namespace std::chrono_literals;
using testing::LockHolder;
using testing::ScratchDir;

constexpr int nobody = 65534;

TEST(DirectoryLock, TheUsersOtherRunIsWaitedForUntilTheBound) {
  ScratchDir dir;
  int told = 0;
  {
    LockHolder other_run(dir.path());
    ASSERT_TRUE(other_run.holding());
    DirectoryLock lock;
    const auto start = std::chrono::steady_clock::now();
    const Status locked = lock.acquire(dir.path(), 150ms, [&] { ++told; });
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(locked.code(), Status::Code::refused);
    EXPECT_EQ(locked.message(), "another run holds it");
  }
  DirectoryLock free_again;
  EXPECT_TRUE(free_again.acquire(dir.path(), 0ms).ok());
}

// A lock this process already holds is had at once by a second DirectoryLock, and stays until
// the one that took it lets it go.
TEST(DirectoryLock, ALockThisProcessHoldsIsKeptByItsTaker) {
  ScratchDir dir;
  auto outer = std::make_unique<DirectoryLock>();
  ASSERT_TRUE(outer->acquire(dir.path() + "/", 0ms).ok());
  {
    DirectoryLock inner;
    EXPECT_TRUE(inner.acquire(dir.path(), 0ms).ok());
  }
  {
    LockHolder other_run(dir.path());
    EXPECT_FALSE(other_run.holding());
  }
  outer.reset();
  LockHolder other_run(dir.path());
  EXPECT_TRUE(other_run.holding());
}

// A lock whose taker has ended, kept by a process it handed it to, is no run's: passed by.
TEST(DirectoryLock, ALockHandedOnByAnEndedProcessIsPassedBy) {
  ScratchDir dir;
  LockHolder orphan(dir.path(), -1, true);
  ASSERT_TRUE(orphan.holding());
  DirectoryLock lock;
  int told = 0;
  EXPECT_TRUE(lock.acquire(dir.path(), 5s, [&] { ++told; }).ok());
  EXPECT_EQ(told, 0);
}

// Another user's lock: passed by when they can't write to the directory, refused at once, naming
// them, when they can.
TEST(DirectoryLock, AnotherUsersLockCountsOnlyWhenTheyMayWriteThere) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hold a lock as another user";
  for (mode_t mode : {0755, 0700, 0777, 01777}) {
    SCOPED_TRACE(mode);
    ScratchDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), mode), 0);
    const bool shared = (mode & S_IWOTH) != 0;
    LockHolder stranger(dir.path(), nobody);
    if (mode == 0700) {
      EXPECT_FALSE(stranger.holding());  // can't even open it
      continue;
    }
    ASSERT_TRUE(stranger.holding());
    int told = 0;
    DirectoryLock lock;
    const auto start = std::chrono::steady_clock::now();
    const Status locked = lock.acquire(dir.path(), 5s, [&] { ++told; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(
        locked.message(),
        shared ? "user nobody (process " + std::to_string(stranger.pid()) + ") holds it" : "");
  }
}

}  // namespace
}  // namespace ventax::files
