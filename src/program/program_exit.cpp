#include "program/program_exit.h"

namespace ventax::program {

void error_exit(ExitStatus code) { throw ProgramExit{to_int(code), true}; }

void end_program(ExitStatus status) { throw ProgramExit{to_int(status), false}; }

const char* error_message(int code) {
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

}  // namespace ventax::program
