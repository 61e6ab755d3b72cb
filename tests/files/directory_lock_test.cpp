#include "files/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <thread>

#include "support/lock_holder.h"
#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

using namespace std::chrono_literals;
using testing::LockHolder;
using testing::ScratchDir;

constexpr int nobody = 65534;

// The user's other run is waited for: the wait is announced once however long it lasts, the
// lock is had as soon as that run lets it go, and a run that keeps it past the bound gets a
// refusal.
TEST(DirectoryLock, TheUsersOtherRunIsWaitedForUntilItEndsOrTheBound) {
  ScratchDir dir;
  {
    LockHolder other_run(dir.path());
    ASSERT_TRUE(other_run.holding());
    int told = 0;
    DirectoryLock lock;
    const Status locked = lock.acquire(dir.path(), 150ms, [&] { ++told; });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(locked.code(), Status::Code::refused);
    EXPECT_EQ(locked.message(), "another run holds it");
  }
  // The other run ends a while after the wait began, far inside the bound: a waiter that gave
  // up early, or looked only once, would be refused.
  auto other_run = std::make_unique<LockHolder>(dir.path());
  ASSERT_TRUE(other_run->holding());
  int told = 0;
  std::thread ending;
  DirectoryLock lock;
  const Status locked = lock.acquire(dir.path(), 1h, [&] {
    if (++told == 1)
      ending = std::thread([&other_run] {
        std::this_thread::sleep_for(300ms);
        other_run.reset();
      });
  });
  if (ending.joinable()) ending.join();
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(locked.ok()) << locked.message();
  LockHolder after(dir.path());
  EXPECT_FALSE(after.holding());  // the waiter holds it now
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
    const Status locked = lock.acquire(dir.path(), 5s, [&] { ++told; });
    EXPECT_EQ(told, 0);  // decided before any wait: a waiter is told it waits
    EXPECT_EQ(
        locked.message(),
        shared ? "user nobody (process " + std::to_string(stranger.pid()) + ") holds it" : "");
  }
}

}  // namespace
}  // namespace ventax::files
