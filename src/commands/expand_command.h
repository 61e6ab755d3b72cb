// The expand command: gives back the catalog text a compressed catalog holds, byte for byte as
// it was compressed (tabs expanded), the title line with its password in clear; or, asked for,
// in another encoding. Lines of any length stream through in fixed memory.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "commands/command_end.h"
#include "commands/face.h"
#include "files/file_system.h"
#include "program/console.h"
#include "screen/display.h"
#include "text/encodings.h"

namespace ventax::commands {

struct ExpandOptions {
  // Where the text goes: standard output when none or "-", else this file (the name exactly as
  // given; a new file renamed into place when complete).
  std::optional<std::string> output;
  text::Encoding encoding = text::Encoding::cp437;  // cp437: the stored bytes
};

// `name` with or without an extension: it is cut at its first '.' and ".vx" is appended (found
// without regard to case). A protected catalog asks its password as export does (`display`
// null: the first line of `password_input`); nothing is written before it is right, and the
// window's screen is given back before the text is. Every message goes to `console` (standard
// error in a run). A quiet `face` shows no progress bar.
//
// Returns how the program ends (failures told in the one voice of failure_voice.h):
//   success                  status 0
//   catalog missing, not a regular file or unreadable
//                            "VENTAX: NAME.vx: reason\n", status 2
//   output is the catalog    (the same file, through any links) "VENTAX: FILE: the output is
//                            the input NAME.vx itself; nothing written\n", status 1, before
//                            the password is asked
//   nothing on standard input for a protected catalog
//                            "VENTAX: NAME.vx: protected by a password, and standard input gave
//                            none; give it there: echo PASSWORD | ventax --expand NAME.vx\n",
//                            status 3
//   wrong password           "\nPassword Failure\n", status 3, no output
//   output can't be written  "Can't write FILE: reason\n" (FILE "standard output" for it),
//                            status 6; an existing FILE stays
//   a character the encoding has no form for
//                            "Can't write FILE: line N of NAME.vx holds "X" (U+XXXX), which
//                            ENCODING has no form for",
//                            status 12; an existing FILE stays
CommandEnd expand_catalog(files::FileSystem& file_system, program::Console& console,
                          const std::string& name, const ExpandOptions& options, const Face& face,
                          screen::Display* display, std::istream& password_input);

// The name of an encoding as the messages and --help write it.
const char* encoding_name(text::Encoding encoding);

// The end of a message about a byte whose character has no form in an encoding:
// "\"é\" (U+00E9), which latin1 has no form for".
std::string character_without_form(std::uint8_t byte, text::Encoding encoding);

}  // namespace ventax::commands
