// The bash completion script, written from the option table: the flags and long options it
// offers, the values of each option and the files each command takes all come from the table,
// so a new entry is offered without a change here.
#pragma once

#include <string>

namespace ventax::shell {

// The whole script, as `ventax --completion=bash` prints it and the package installs it.
std::string bash_completion();

}  // namespace ventax::shell
