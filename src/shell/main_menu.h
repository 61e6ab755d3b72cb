// The full-screen main menu: the main window with the opening picture, a help window for the
// highlighted entry, and the list of commands.
#pragma once

#include "shell/app.h"

namespace ventax::shell {

// Runs the menu until the program ends; never returns. Compress, export, import, colours, Leave,
// Esc and Alt-X end the program (compress with the given tab width); conversion and the keys that
// choose nothing bring the menu back. Ends with status 1, the screen left as it is, when the
// help window cannot be opened.
[[noreturn]] void main_menu(App& app, int tab_width);

// Fills the menu's help window (app.menu_help) for entry 1-6: the entry's title on the top
// border, its lines on rows 1 to 3. Does nothing while the window is not open.
void show_item_help(App& app, int item);

}  // namespace ventax::shell
