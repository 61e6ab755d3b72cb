/*
 * Decides whether the screens could start by checking TERM, then opening the user's terminal and
 * reading its size, then the terminal type; it closes what it opened and returns the first problem
 * found.
 */
#include "screen/terminal_check.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "screen/screen.h"
#include "screen/terminal_type.h"

namespace ventax::screen {

std::optional<std::string> term_variable_problem(const char* term) {
  if (term == nullptr || *term == '\0') return "TERM is not set; the screens need a terminal";
  return std::nullopt;
}

UserTerminal open_user_terminal() {
  UserTerminal user;
  // The controlling terminal comes first; standard input and output serve only when both are
  // terminals, and are duplicated so the caller can close each descriptor.
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  int in_fd = -1;
  if (fd >= 0) {
    in_fd = ::dup(fd);
  } else if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    fd = ::dup(STDOUT_FILENO);
    in_fd = ::dup(STDIN_FILENO);
  }
  if (fd < 0 || in_fd < 0) {
    if (fd >= 0) ::close(fd);
    if (in_fd >= 0) ::close(in_fd);
    user.problem = "no terminal to show the screens on";
    return user;
  }
  winsize size{};
  // A failed size query or zero rows counts as an unknown size and is let through.
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      (size.ws_row < Screen::rows || size.ws_col < Screen::cols)) {
    ::close(fd);
    ::close(in_fd);
    user.problem = "the terminal is " + std::to_string(size.ws_col) + " x " +
                   std::to_string(size.ws_row) + "; the screens need at least 80 x 25";
    return user;
  }
  user.out = fd;
  user.in = in_fd;
  return user;
}

std::optional<std::string> screens_unavailable() {
  const char* term = std::getenv("TERM");
  if (auto problem = term_variable_problem(term)) return problem;
  UserTerminal user = open_user_terminal();
  if (user.problem) return user.problem;
  // The type check needs the open output descriptor, so both close only afterwards.
  std::optional<std::string> problem = terminal_type_problem(term, user.out);
  ::close(user.out);
  ::close(user.in);
  return problem;
}

}  // namespace ventax::screen
