// The program's entry: start-up, the command line, dispatch, and the end of the program.
#pragma once

#include "screen/display.h"

namespace ventax::shell {

// Gives the terminal back at the end of the program with this status: the screen saved at
// start-up is put back, or the last picture left visible, by program::screen_restored_at_end.
void give_screen_back(screen::Display& display, int status);

// Runs the whole program on the command line and returns its exit status. Every way out
// (commands, error exits, signals, exceptions) comes back here, and the terminal is given
// back before the status is returned.
int run_program(int argc, char** argv);

}  // namespace ventax::shell
