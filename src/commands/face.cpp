#include "commands/face.h"

#include <iostream>

namespace ventax::commands {

Face Face::original(bool windows) { return Face(false, windows, false); }

Face Face::script(bool windows, bool quiet) { return Face(true, windows, quiet); }

std::ostream& Face::messages() const { return script_ ? std::cerr : std::cout; }

}  // namespace ventax::commands
