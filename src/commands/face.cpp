/*
 * Builds the two faces and picks their streams: the original speaks on standard output, scripts on
 * standard error, and the console goes to standard output only when it carries data.
 */
#include "commands/face.h"

#include <iostream>

namespace ventax::commands {

Face Face::original(bool windows) { return Face(false, windows, false, ConsoleUse::messages); }

Face Face::script(bool windows, bool quiet, ConsoleUse console) {
  return Face(true, windows, quiet, console);
}

std::ostream& Face::messages() const { return script_ ? std::cerr : std::cout; }

std::ostream& Face::console_stream() const {
  return console_ == ConsoleUse::data ? std::cout : messages();
}

}  // namespace ventax::commands
