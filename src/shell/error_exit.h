// The one way the program ends: commands throw ProgramExit and main turns it into the exit
// status, after putting the terminal back. Nothing catches it on the way up, so destructors
// close files and remove temporary files.
#pragma once

namespace ventax::shell {

struct ProgramExit {
  int status;
  // True for the error exit: main prints the code's message and, unless the code is 1, puts
  // back the screen saved at start-up. False for a plain end that leaves the screen as it is.
  bool error_exit;
};

// Ends the program through the error exit with the given code. Never returns.
[[noreturn]] void error_exit(int code);

// Ends the program with the status and no message, leaving the screen as it is. Never returns.
[[noreturn]] void end_program(int status);

// The message the error exit prints for a code, or nullptr when the code has none.
const char* error_message(int code);

}  // namespace ventax::shell
