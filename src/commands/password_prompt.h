// The catalog password as export and expansion ask for it: in the password window on a
// terminal (typed characters shown as '*'), or as the first line of an input without one.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "catalog/source_text.h"
#include "program/console.h"
#include "screen/display.h"

namespace ventax::commands {

// The password window's field: 20 cells.
inline constexpr int password_field_width = static_cast<int>(catalog::typed_password_limit);

// Status of a wrong password.

// When the catalog's title line (as stored, its password shifted) holds a '|', asks for the
// password and compares it, outer blanks removed and letters in any case, with the stored one.
// `display` null: the answer is the first line of `input` (its line end removed, at most 20
// characters; no line at all is an empty answer; no more than 256 bytes are read, and a
// signal ends the program while it waits). A wrong answer prints "\nPassword Failure\n"
// on the console and ends the program with status 3; a window that can't open ends it with
// status 1. Returns when the catalog has no password or the answer is right.
void check_catalog_password(std::string_view stored_title, screen::Display* display,
                            std::istream& input, program::Console& console);

}  // namespace ventax::commands
