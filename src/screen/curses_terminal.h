// The user's terminal, driven through ncurses.
//
// Nothing touches the terminal until the first show() or read_input(). Starting sets the
// character type from the environment (LC_ALL, LC_CTYPE, LANG), opens the controlling terminal
// (/dev/tty, or standard input and output when they are terminals) and takes the terminal
// type from TERM. It refuses with TerminalUnavailable, without changing the terminal, when there
// is no terminal, TERM is unset, unknown or names a terminal that cannot place the cursor
// ("dumb"), or the terminal is smaller than 80 x 25. Once started: the alternate screen where
// the terminal has one, keys one at a time without echo, Ctrl-C still raising SIGINT, output
// flow control off (Ctrl-S and Ctrl-Q are keys), function keys decoded, ESC answered after 25 ms.
//
// show() draws only the cells that changed since the last one, code page 437 as Unicode glyphs
// in a UTF-8 locale and as line-drawing or ASCII look-alikes otherwise. On a terminal larger
// than 80 x 25 the picture stands centred, the cells around it blank in the plain colours. The
// terminal library is told of at most 320 x 100 cells (LINES and COLUMNS are set to the size it
// is told of), so memory stays bounded whatever the terminal's size: on a larger terminal the
// picture stands centred in its top left 320 x 100 cells, the rest cleared. When
// the terminal changes size everything is drawn again; below 80 x 25 it shows one centred line
// asking for more room instead, and key waits hold what is typed until the room is there.
//
// read_input() waits in steps of 50 ms and calls program::check_interrupt() between them, so
// Ctrl-C, SIGTERM and SIGHUP end the program while it waits. Where the terminal reports the mouse
// (its terminfo entry has kmous; xterm's SGR form when the entry says so), presses of the first
// button and wheel steps on the picture come as mouse events; reports that mean no event (other
// buttons, cells off the terminal, reports cut short) are passed over. The reporting is turned
// off with the other modes whenever the terminal is given back.
//
// While the terminal is held, an end that unwinds nothing (abort, std::terminate, a crash signal,
// a sanitizer's stop) still gives it back: its modes, the user's screen, the cursor, the mouse
// (emergency_restore.h).
//
// shut_down() gives back the user's screen and the terminal modes (on a terminal without an
// alternate screen the picture is cleared instead). release() gives back the modes and leaves
// the last picture visible: it is drawn again on the user's screen, below what was there (rows
// of plain blanks at its bottom left out; on a terminal without an alternate screen the picture
// simply stays).
#pragma once

#include <memory>

#include "screen/terminal.h"

namespace ventax::screen {

class CursesTerminal final : public Terminal {
 public:
  // use_mouse false: the terminal's mouse reporting is never turned on, so that its own
  // selection keeps working.
  explicit CursesTerminal(bool use_mouse = true);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void show(const Screen& screen) override;
  Input read_input() override;
  void shut_down() override;
  void release() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ventax::screen
