// The file picker: asks for the file a command of the main menu works on, typed on the name
// line or found with F2 and a search mask, stepping through the matching files one by one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "commands/file_search.h"
#include "screen/display.h"

namespace ventax::commands {

// The longest name the name line takes; further characters are ignored. The first 19 show
// from column 5 of the name window, the rest are kept without being shown.
inline constexpr std::size_t typed_name_limit = 255;

// Asks for the file a command works on. Returns the name (typed and cleaned up, or a found
// file's name with the mask's directory part), or nothing: Enter on an empty or blank line,
// Esc on the name line, or the matching files running out while stepping. Windows open in
// `attr`. Names are only ever opened as plain file names by the commands; nothing here runs a
// shell. When the name window can't be opened, the program ends with status 1 and no message.
// While a match is shown, the mouse wheel steps to the next or the previous one and a press on
// the name window takes the match shown. Directories are searched through `file_system`.
std::optional<std::string> pick_file(screen::Display& display, files::FileSystem& file_system,
                                     screen::Attr attr, PickCommand command);

}  // namespace ventax::commands
