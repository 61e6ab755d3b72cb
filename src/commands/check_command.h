// The check command: lists every problem of catalog source texts, one line per problem as
// compilers do ("FILE:LINE:COLUMN: error: message" or "FILE:LINE:COLUMN: warning: message",
// catalog/catalog_check.h says which is which), and changes no file.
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
// vx), which is not checked. Returns the exit status: success when no file has an error (and,
// with `strict`, no warning either), failure (1) when any has or is a compressed catalog,
// read_fault (2) when any can't be read.
program::ExitStatus check_catalogs(files::FileSystem& file_system, program::Console& console,
                                   std::ostream& errors, const std::vector<std::string>& names,
                                   int tab_width, bool strict = false);

}  // namespace ventax::commands
