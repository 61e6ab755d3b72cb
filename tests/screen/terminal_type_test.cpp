/*
 * Checks terminal_type_problem on two usable TERM names, one that cannot place the cursor and one
 * that is unknown. The descriptor it takes is opened on /dev/null. A nullopt result means the type
 * is usable; otherwise the message names the problem.
 */
#include "screen/terminal_type.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ventax::screen {
namespace {

TEST(TerminalType, NeedsAKnownTypeThatCanPlaceTheCursor) {
  // O_CLOEXEC keeps the descriptor from passing into any program the process executes.
  const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct Case {
    const char* term;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {"xterm", std::nullopt},
      {"vt100", std::nullopt},
      {"dumb",
       "terminal type 'dumb' cannot place the cursor; the screens need a full-screen terminal"},
      {"no-such-terminal", "unknown terminal type 'no-such-terminal' in TERM"},
      {"xterm", std::nullopt},  // a refusal leaves later questions unharmed
  };
  for (const Case& c : cases) EXPECT_EQ(terminal_type_problem(c.term, fd), c.problem) << c.term;
  ::close(fd);
}

}  // namespace
}  // namespace ventax::screen
