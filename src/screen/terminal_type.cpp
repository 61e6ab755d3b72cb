#include "screen/terminal_type.h"

// term.h defines a macro for every terminal capability; it stays in this file.
#include <curses.h>
#include <term.h>

namespace ventax::screen {

std::optional<std::string> terminal_type_problem(const char* term, int fd) {
  TERMINAL* before = cur_term;
  int status = 0;
  if (setupterm(term, fd, &status) != OK) {
    return std::string("unknown terminal type '") + term + "' in TERM";
  }
  char* move = tigetstr("cup");
  bool addressable = move != nullptr && move != reinterpret_cast<char*>(-1) && *move != '\0';
  TERMINAL* probe = cur_term;
  set_curterm(before);
  del_curterm(probe);
  if (addressable) return std::nullopt;
  return std::string("terminal type '") + term +
         "' cannot place the cursor; the screens need a full-screen terminal";
}

}  // namespace ventax::screen
