// The long options that stand alone, answered before anything else happens: no settings file
// is read and no screen starts, so their output is theirs alone.
#pragma once

#include <optional>

#include "program/exit_status.h"
#include "shell/app.h"

namespace ventax::shell {

// --help and --version print their text; --check checks the files named (with the tab width of
// -t) and prints only its problems; --expand writes a catalog's text; --compress (without -i or
// --import, whose answer it is then) compresses the files named, each in turn.
// Returns the exit status, or nothing when the command line names none of them. A command
// without its names throws UsageError.
std::optional<program::ExitStatus> answer_standalone_option(App& app);

}  // namespace ventax::shell
