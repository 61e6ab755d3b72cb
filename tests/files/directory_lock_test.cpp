#include "files/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "program/interrupt.h"
#include "support/lock_holder.h"
#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

using namespace std::chrono_literals;
using testing::LockHolder;
using testing::ScratchDir;

constexpr int nobody = 65534;

// A signal while the user's other run holds the lock stops the wait at once, however long the
// bound: the lock is not had, the wait says stopped, and the signal stays recorded for the
// command to end by. Nothing here ends the program.
TEST(DirectoryLock, ASignalStopsTheWait) {
  ScratchDir dir;
  LockHolder other_run(dir.path());
  ASSERT_TRUE(other_run.holding());
  program::install_signal_handlers();
  std::raise(SIGINT);
  int told = 0;
  DirectoryLock lock;
  const Status locked = lock.acquire(dir.path(), 1h, [&] { ++told; });
  const bool still_recorded = program::pending_signal() != 0;
  program::clear_pending_signal();
  EXPECT_EQ(locked.code(), Status::Code::stopped);
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(still_recorded);
}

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

// Another user can hold up a run only with a run's lock, which only a user who may create files
// in the directory can take: a flock on the directory itself, which anyone who can open it may
// take, is passed by, and another user's run is named at once, never waited for.
TEST(DirectoryLock, AnotherUsersLockCountsOnlyWhenTheyMayWriteThere) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hold a lock as another user";
  for (mode_t mode : {0755, 0700, 0777, 01777}) {
    SCOPED_TRACE(mode);
    ScratchDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), mode), 0);
    const bool shared = (mode & S_IWOTH) != 0;
    {
      LockHolder directory_only(dir.path(), nobody, false, LockHolder::Kind::directory_flock);
      EXPECT_EQ(directory_only.holding(), mode != 0700);  // 0700: can't even open it
      int told = 0;
      DirectoryLock lock;
      EXPECT_TRUE(lock.acquire(dir.path(), 5s, [&] { ++told; }).ok());
      EXPECT_EQ(told, 0);
    }
    LockHolder stranger(dir.path(), nobody);
    EXPECT_EQ(stranger.holding(), shared);
    int told = 0;
    DirectoryLock lock;
    const Status locked = lock.acquire(dir.path(), 5s, [&] { ++told; });
    EXPECT_EQ(told, 0);  // decided before any wait: a waiter is told it waits
    EXPECT_EQ(
        locked.message(),
        shared ? "user nobody (process " + std::to_string(stranger.pid()) + ") holds it" : "");
  }
}

// A lock file left by a run killed outright is taken over at once, whatever it holds; a held lock
// names its process, and letting it go removes it.
TEST(DirectoryLock, ALockFileLeftByAnEndedRunIsTakenOver) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  for (const std::string& left : {std::to_string(ended) + "\n", std::string()}) {
    ScratchDir dir;
    dir.write(".ventax.lock", left);
    auto lock = std::make_unique<DirectoryLock>();
    int told = 0;
    EXPECT_TRUE(lock->acquire(dir.path(), 5s, [&] { ++told; }).ok());
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(lock->held());
    EXPECT_EQ(dir.read(".ventax.lock"), std::to_string(::getpid()) + "\n");
    lock.reset();
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
  }
}

// A run knows its own lock without asking the kernel who holds one: with the kernel's list of
// locks empty (a mount namespace whose /proc/locks is an empty file, as in some containers), a
// settings flag and a compression end at once, as they do anywhere.
TEST(DirectoryLock, ARunNeedsNoListOfLocks) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a mount namespace";
  ScratchDir dir;
  dir.write("empty", "");
  if (std::system(("unshare -m sh -c 'mount --bind " + dir.file("empty") +
                   " /proc/locks && test ! -s /proc/locks' 2>/dev/null")
                      .c_str()) != 0)
    GTEST_SKIP() << "unshare -m with a bind mount over /proc/locks can't be had here";
  dir.write("VENTREL.INI", std::string(724, '\0'));
  dir.write("LAMPS.TXT", "Lamps\r\n~A-1 Brass lamp 12.95\r\n");
  for (const char* flags : {"-so -sa", "-c LAMPS.TXT"}) {
    SCOPED_TRACE(flags);
    const std::string command = "cd '" + dir.path() + "' && unshare -m sh -c 'mount --bind " +
                                dir.file("empty") + " /proc/locks && exec " + VENTAX_BINARY + " " +
                                flags + "' >out 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << dir.read("out");
    EXPECT_EQ(dir.read("out").find("Waiting"), std::string::npos) << dir.read("out");
  }
  EXPECT_EQ(dir.read("VENTREL.INI"), std::string(28, '\0') + '\1' + std::string(695, '\0'));
  EXPECT_EQ(dir.read("ventrel.tl"), "Lamps | LAMPS.vx\r\n");
  EXPECT_FALSE(dir.exists(".ventax.lock"));
}

}  // namespace
}  // namespace ventax::files
