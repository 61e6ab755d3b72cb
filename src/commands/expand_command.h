// The expand command: gives back the catalog text a compressed catalog holds, byte for byte as
// it was compressed (tabs expanded), the title line with its password in clear.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "files/file_system.h"
#include "program/console.h"
#include "screen/display.h"

namespace ventax::commands {

// Status of an expansion whose output could not be written.

// `name` with or without an extension: it is cut at its first '.' and ".vx" is appended (found
// without regard to case). The text goes to the console, or to `output` (a new file renamed
// into place when complete). A protected catalog asks its password as export does (`display`
// null: the first line of `password_input`); nothing is written before it is right.
//
// Ends:
//   success                  status 0
//   catalog missing          "Can't find NAME.vx\n", status 2
//   catalog unreadable       "Can't read NAME.vx: reason\n", status 2
//   wrong password           "\nPassword Failure\n", status 3, no output
//   output can't be written  "Can't write FILE: reason\n", status 6; an existing FILE stays
[[noreturn]] void expand_catalog(files::FileSystem& file_system, program::Console& console,
                                 const std::string& name, const std::optional<std::string>& output,
                                 screen::Display* display, std::istream& password_input);

}  // namespace ventax::commands
