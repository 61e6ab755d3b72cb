// How the program ends. A command returns its end as a ProgramExit value; the shell alone
// turns it into the end of the program (end_with), and the screens that end the run from deep
// inside (the menu's Esc, a settings file that can't be written, a signal while a key is
// awaited) throw it the same way. Only start-up catches it and turns it into the exit status.
// Nothing catches it on the way up, so destructors close files and remove temporary files.
//
// One rule decides what happens to the screen at the end (screen_restored_at_end): the screen
// saved at start-up is put back for every status but 1; status 1 leaves the last picture
// visible. In both cases the terminal gets its modes back.
#pragma once

#include "program/exit_status.h"

namespace ventax::program {

struct ProgramExit {
  int status;  // the number the process ends with
  // True for the error exit: start-up prints the code's message (error_message) after giving
  // the terminal back. False for a plain end, which prints nothing.
  bool error_exit;

  bool succeeded() const { return status == 0; }
};

// The end with this status and no message.
constexpr ProgramExit plain_end(ExitStatus status) { return {to_int(status), false}; }
// The error exit with this code: start-up prints error_message(code) after giving the terminal
// back.
constexpr ProgramExit error_end(ExitStatus code) { return {to_int(code), true}; }

// Ends the program with an end a command returned. Never returns.
[[noreturn]] void end_with(const ProgramExit& end);

// Ends the program through the error exit with the given code. Never returns.
[[noreturn]] void error_exit(ExitStatus code);

// Ends the program with the status and no message. Never returns.
[[noreturn]] void end_program(ExitStatus status);

// The message the error exit prints for a code, or nullptr when the code has none. The one
// table of these texts: other parts that print them refer to it.
constexpr const char* error_message(int code) {
  switch (code) {
    case 2: return "Error during code expansion\n";
    case 3: return "\nCan't open .tl file";
    case 4: return "\nCan't open .ini file";
    case 5: return "\nCan't open file.";
    case 7: return "\nNo catalog files";
    case 8: return "\nToo many catalog files";
    case 9: return "\nToo many fields";
    case 10: return "\nError reading/making database";
    case 11: return "\nOut of memory.";
    default: return nullptr;
  }
}
constexpr const char* error_message(ExitStatus code) { return error_message(to_int(code)); }

// True when the end with this status puts back the screen saved at start-up; false (status 1)
// when it leaves the last picture visible.
constexpr bool screen_restored_at_end(int status) { return status != 1; }

}  // namespace ventax::program
