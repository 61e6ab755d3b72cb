/*
 * Every end is thrown as a ProgramExit; only error_exit marks it for the message.
 */
#include "program/program_exit.h"

namespace ventax::program {

void error_exit(ExitStatus code) { throw ProgramExit{to_int(code), true}; }

void end_program(ExitStatus status) { throw ProgramExit{to_int(status), false}; }

void end_with(const ProgramExit& end) { throw end; }

}  // namespace ventax::program
