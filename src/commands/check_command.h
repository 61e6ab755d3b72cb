// The check command: lists every problem of catalog source texts, one line per problem as
// compilers do ("FILE:LINE:COLUMN: message"), and changes no file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "program/console.h"
#include "program/exit_status.h"

namespace ventax::commands {

// Checks each file with tab stops every `tab_width` columns (0 means 8). Problems go to the
// console. On `errors`, in the one voice of failure_voice.h: a file that is missing, not a
// regular file or can't be read ("VENTAX: NAME: reason"), and a compressed catalog (extension
// vx), which is not checked. Returns the exit status: success when every file is clean, failure
// (1) when any has a problem or is a compressed catalog, read_fault (2) when any can't be read.
program::ExitStatus check_catalogs(files::FileSystem& file_system, program::Console& console,
                                   std::ostream& errors, const std::vector<std::string>& names,
                                   int tab_width);

}  // namespace ventax::commands
