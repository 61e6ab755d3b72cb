#include "program/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

namespace ventax::program {
namespace {

// The handlers stay for the whole run: two Ctrl-C in a row leave the process alive with the
// interrupt pending, and a command that then ends with status 0 ends with the interrupt's.
TEST(Interrupt, SignalsAreKeptAndNeverEndInSuccess) {
  struct sigaction saved[2]{};
  sigaction(SIGINT, nullptr, &saved[0]);
  sigaction(SIGTERM, nullptr, &saved[1]);
  install_signal_handlers();

  std::raise(SIGINT);
  std::raise(SIGINT);
  EXPECT_EQ(pending_signal(), SIGINT);
  ProgramExit ended = with_pending_signal({0, false});
  EXPECT_EQ(ended.status, 2);
  EXPECT_TRUE(ended.error_exit);
  EXPECT_EQ(pending_signal(), 0);

  std::raise(SIGTERM);
  EXPECT_EQ(with_pending_signal({0, false}).status, 128 + SIGTERM);
  std::raise(SIGTERM);
  EXPECT_EQ(with_pending_signal({1, false}).status, 1);  // a failure stays a failure
  clear_pending_signal();

  sigaction(SIGINT, &saved[0], nullptr);
  sigaction(SIGTERM, &saved[1], nullptr);
}

}  // namespace
}  // namespace ventax::program
