// The colour editor: the six colour entries of the settings record (foreground and background
// of the main screen, the help screen and highlighted text), turned through the colour names
// with the arrow keys in the main window.
#pragma once

#include <array>
#include <string_view>

#include "shell/app.h"

namespace ventax::shell {

// The 16 colour names, 13 characters each, by colour number (8-15 the bright foregrounds).
extern const std::array<std::string_view, 16> color_names;

// Steps through the six colour entries in the main window; saves the settings file (and makes
// the new main colours the screen colours) only when all six were accepted. Esc in an entry
// clears the main window's inside and saves nothing.
void edit_colors(App& app);

// How the edit of one colour entry ended.
enum class EntryEnd {
  abandoned,  // Esc
  accepted,   // Enter
  skipped,    // the "^" key
};

// Edits one colour word, showing its name at column 35 of the main window's row. Right and
// Left turn through the names (a foreground through all 16, setting the intensity word of its
// set at once: 8 for the bright ones, else 0; a background through the first 8). Enter stores
// the colour (0-7) and returns accepted; "^" returns skipped without storing it; Esc makes the
// record's main colours the window attribute and the main window's, and returns abandoned.
// Other keys are ignored. A colour word outside 0-7 starts on its low three bits.
//
// With the mouse, the wheel turns through the names as Right (down) and Left (up) do but stops
// at the first and the last name; a press on the entry's row of the main window is Enter; other
// presses do nothing.
EntryEnd edit_color_entry(App& app, int row, Setting colour_word, bool foreground);

}  // namespace ventax::shell
