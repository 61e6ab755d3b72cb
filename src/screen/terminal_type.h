// Whether a terminal type can show the screens, asked of the terminal database before the
// screen library starts: the library would start on a type that cannot place the cursor, and
// it keeps (and never frees) a little memory each time it refuses a type it does not know.
#pragma once

#include <optional>
#include <string>

namespace ventax::screen {

// Nothing when the database describes `term` with cursor addressing; otherwise a one-line
// reason for the user. `fd` is the terminal the entry is for; the question changes nothing on
// it.
std::optional<std::string> terminal_type_problem(const char* term, int fd);

}  // namespace ventax::screen
