// The program's entry: start-up, the command line, dispatch, and the end of the program.
#pragma once

namespace ventax::shell {

// Runs the whole program on the command line and returns its exit status. Every way out
// (commands, error exits, signals, exceptions) comes back here, and the terminal is given
// back before the status is returned.
int run_program(int argc, char** argv);

}  // namespace ventax::shell
