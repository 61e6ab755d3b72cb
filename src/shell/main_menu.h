// The full-screen main menu: the main window with the opening picture, a help window for the
// highlighted entry, and the list of commands.
#pragma once

#include <array>
#include <span>

#include "screen/window.h"
#include "shell/app.h"

namespace ventax::shell {

// What the menu does after an entry's action.
enum class MenuNext { menu, leave };

// One entry of the menu, declared once: its label (padded to the list's width so that the
// highlight fills the row; its first letter highlights it), its help window's title and lines
// (rows 1 to 3; null for none), and what choosing it does.
struct MenuEntry {
  const char* label;
  const char* help_title;
  std::array<const char*, 3> help_lines;
  MenuNext (*action)(App& app, int tab_width);
};

// The menu's entries, in the list's order; choosing entry k (from 0) gives the value k + 1.
std::span<const MenuEntry> menu_entries();

// Where the menu's windows stand, without their attributes: the list, one row per entry, and
// the help window beside it.
screen::WindowLayout menu_list_layout();
screen::WindowLayout menu_help_layout();

// Runs the menu until the program ends; never returns. Compress, export, import, colours, Leave,
// Esc and Alt-X end the program (compress with the given tab width); conversion and the keys that
// choose nothing bring the menu back. Ends with status 1, the screen left as it is, when the
// help window cannot be opened.
[[noreturn]] void main_menu(App& app, int tab_width);

// Fills the menu's help window (app.menu_help) for entry 1 to menu_entries().size(): the entry's
// title on the top border, its lines on rows 1 to 3. Does nothing while the window is not open.
void show_item_help(App& app, int item);

}  // namespace ventax::shell
