// Whether the screens can start, asked without starting them: the same checks the real
// terminal makes when it starts (a terminal to draw on, TERM set to a type that can place the
// cursor, at least 80 x 25). Commands that can run without any window use it to choose their
// way before drawing anything.
#pragma once

#include <optional>
#include <string>

namespace ventax::screen {

// The one-line reason TERM cannot serve (unset or empty), or nothing.
std::optional<std::string> term_variable_problem(const char* term);

// The user's terminal, opened for drawing and for keys: the controlling terminal, or standard
// output and input when both are terminals. On a problem (no terminal, smaller than 80 x 25)
// both descriptors are -1 and `problem` holds the reason.
struct UserTerminal {
  int out = -1;
  int in = -1;
  std::optional<std::string> problem;
};
UserTerminal open_user_terminal();

// Nothing when the screens can start now; otherwise the reason they cannot. Changes nothing on
// the terminal and keeps nothing open.
std::optional<std::string> screens_unavailable();

}  // namespace ventax::screen
