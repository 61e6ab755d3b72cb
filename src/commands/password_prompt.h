// The catalog password as export and expansion ask for it: in the password window on a
// terminal (typed characters shown as '*'), on a terminal without windows with echo off, or as
// the first line of an input that is no terminal.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/source_text.h"
#include "program/console.h"
#include "screen/display.h"

namespace ventax::commands {

// The password window's field: 20 cells.
inline constexpr int password_field_width = static_cast<int>(catalog::typed_password_limit);

// The password of a catalog's title line as stored (its password shifted within the first 79
// bytes), or nothing when the line holds no '|' and the catalog is not protected.
std::optional<std::string> stored_password(std::string_view stored_title);

// True when a typed answer is the password: outer blanks removed from the answer, letters
// compared in any case.
bool password_matches(std::string_view answer, std::string_view password);

// When the catalog's title line (as stored, its password shifted) holds a '|', asks for the
// password and compares it, outer blanks removed and letters in any case, with the stored one.
// `display` null: when `input` is standard input and a terminal (the windows can't be drawn
// there), "Password: " is asked on the terminal and the answer read with echo off, the modes
// put back on every way out; otherwise the answer is the first line of `input`. Either way its
// line end is removed and at most 20 characters are kept; no line at all is an empty answer; no
// more than 256 bytes are read, and a signal ends the program while it waits. A wrong answer
// prints "\nPassword Failure\n" on the console and ends the program with status 3; a window that
// can't open ends it with status 1. Returns when the catalog has no password or the answer is
// right. `nothing_given`, when set, is called instead (and ends the program) when the answer
// would be read from `input` and it ends before its first byte; `wrong_answer`, when set, in
// place of the "Password Failure" line (it ends the program too).
void check_catalog_password(std::string_view stored_title, screen::Display* display,
                            std::istream& input, program::Console& console,
                            const std::function<void()>& nothing_given = {},
                            const std::function<void()>& wrong_answer = {});

}  // namespace ventax::commands
