#include "files/directory_lock.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/scratch_dir.h"

namespace ventax::files {
namespace {

using namespace std::chrono_literals;

TEST(DirectoryLock, ASecondHolderWaitsAndGivesUpAfterItsBound) {
  testing::ScratchDir dir;
  auto first = std::make_unique<DirectoryLock>();
  ASSERT_TRUE(first->acquire(dir.path() + "/"));
  int told = 0;
  DirectoryLock second;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.acquire(dir.path() + "/", 150ms, [&] { ++told; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
  EXPECT_EQ(told, 1);

  // Another directory is not held; the first one is free once its holder is gone.
  testing::ScratchDir other;
  DirectoryLock elsewhere;
  EXPECT_TRUE(elsewhere.acquire(other.path() + "/", 0ms));
  first.reset();
  DirectoryLock third;
  EXPECT_TRUE(third.acquire(dir.path() + "/", 0ms));
}

}  // namespace
}  // namespace ventax::files
