// Signals as the program sees them. The handlers only record the signal; long loops and key
// waits call check_interrupt, which ends the program through the error exit. This keeps the
// handlers async-signal-safe and lets destructors clean up on the way out.
#pragma once

#include "program/program_exit.h"

namespace ventax::program {

// SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT (Ctrl-\) are caught for the whole run: a second
// Ctrl-C only confirms the first, so the program still ends through its own exit and removes
// its temporary files. SIGXFSZ and SIGPIPE are ignored so that failing writes are reported as
// errors.
void install_signal_handlers();

// The number of the signal that arrived, or 0.
int pending_signal();

// If a signal arrived: Ctrl-C takes the error exit with code 2 ("Error during code expansion");
// the others take it with 128 + the signal's number (no message, screen restored).
void check_interrupt();

// An end with status 0 while a signal is pending becomes the signal's end: a command that was
// interrupted never reports success. Any other end is returned unchanged.
ProgramExit with_pending_signal(ProgramExit exit);

// The end a recorded signal gives (as check_interrupt would end), the signal forgotten; the
// error exit of Ctrl-C when none was recorded. For a command that stopped because its reading
// returned files::Status::stopped.
ProgramExit interrupt_end();

// Forgets a recorded signal (tests).
void clear_pending_signal();

}  // namespace ventax::program
