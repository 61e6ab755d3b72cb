// Giving the user's terminal back when the program dies without unwinding: an abort, an
// unhandled exception (std::terminate), a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL) or a
// stop of the sanitizer builds. The ordinary ends give the terminal back through the terminal's
// own shut_down; this is the last resort for the others.
//
// The terminal arms it while it holds the terminal (modes changed, alternate screen, mouse
// reporting) with the modes to put back and the bytes that undo the rest; it disarms it when it
// gives the terminal back. This is the one process-wide record of the screens: a dying process
// has nothing else to reach it through. The first arming installs the handlers; each handler
// restores and then passes the end on to whatever was there before it (the default action, a
// sanitizer's report), so the program still dies as it would have.
#pragma once

#include <termios.h>

#include <string_view>

namespace ventax::screen {

// Records what restore_terminal_now() does: write `bytes` (at most 1024 are kept) to `fd`, then
// set `modes` on it.
void arm_emergency_restore(int fd, const termios& modes, std::string_view bytes);

// Forgets the record: restore_terminal_now() then does nothing.
void disarm_emergency_restore();

// Gives the terminal back as recorded, once; async-signal-safe.
void restore_terminal_now();

}  // namespace ventax::screen
