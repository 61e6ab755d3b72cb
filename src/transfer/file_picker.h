// The file picker: asks for the file a command of the main menu works on, typed on the name
// line or found with F2 and a search mask, stepping through the matching files one by one.
#pragma once

#include <cstddef>
#include <string>

#include "shell/app.h"
#include "transfer/file_search.h"

namespace ventax::transfer {

// The longest name the name line takes; further characters are ignored. The first 19 show
// from column 5 of the name window, the rest are kept without being shown.
inline constexpr std::size_t typed_name_limit = 255;

// Asks for the file a command works on. Returns 1 with the name in `name` (typed and cleaned
// up, or a found file's name with the mask's directory part), or 0 for no file: Enter on an
// empty or blank line, Esc on the name line, or the matching files running out while
// stepping. Windows open in app.window_attribute. Names are only ever opened as plain file
// names by the commands; nothing here runs a shell. When the name window can't be opened, the
// program ends with status 1 and no message.
int pick_file(shell::App& app, std::string& name, PickCommand command);

}  // namespace ventax::transfer
