// The long options that stand alone, answered before anything else happens: no settings file
// is read and no screen starts, so their output is theirs alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program/exit_status.h"
#include "shell/app.h"

namespace ventax::shell {

// --help and --version print their text; --check checks the file names among the arguments
// (with the tab width of -t) and prints only its problems; --expand writes a catalog's text;
// --compress (without -i or --import, whose answer it is then) compresses the file names among
// the arguments, each in turn.
// Returns the exit status, or nothing when none of them is among the arguments. An argument
// they can't take throws UsageError.
std::optional<program::ExitStatus> answer_standalone_option(
    App& app, const std::vector<std::string>& arguments);

}  // namespace ventax::shell
