// Where the screen is shown and keys come from. The real terminal (curses_terminal.h) draws on
// the user's terminal; tests put a scripted one in its place.
#pragma once

#include <stdexcept>
#include <string>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace ventax::screen {

// The screens cannot be shown: no terminal, an unknown or unset TERM, or a terminal smaller than
// 80 x 25. what() is a one-line reason for the user, without a trailing newline.
class TerminalUnavailable : public std::runtime_error {
 public:
  explicit TerminalUnavailable(const std::string& reason) : std::runtime_error(reason) {}
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Makes the terminal show the screen, starting it first if needed (the first call, or the
  // first after shut_down or release). Throws TerminalUnavailable when it cannot start.
  virtual void show(const Screen& screen) = 0;

  // Waits for one key or mouse report and returns it. Starts the terminal like show(). While
  // waiting the real terminal checks for Ctrl-C and other signals (program::check_interrupt),
  // which end the program by throwing.
  virtual Input read_input() = 0;

  // Gives the terminal back: its modes and the contents the user had before the start.
  // Nothing happens when it is not started.
  virtual void shut_down() = 0;

  // Gives the terminal its modes back but leaves the last picture on it. Nothing happens when
  // it is not started.
  virtual void release() = 0;
};

}  // namespace ventax::screen
