// The pick list: a window of items, one of them highlighted, moved with the arrow keys, Space,
// Del and first letters, and chosen with Enter. The main menu, the date-format list and the
// export layout list use it.
//
// A list's definition belongs to its caller and is kept between calls: the list window may
// stay open after a paging key, and the next call goes on in it.
#pragma once

#include <string>
#include <vector>

#include "screen/display.h"
#include "shell/app.h"

namespace ventax::shell {

struct PickItem {
  int row = 0;     // inside the list window
  int column = 0;
  std::string text;  // code page 437
  int value = 0;   // the result when the item is chosen
};

struct PickListDefinition {
  screen::Window window;  // the list's window while it is open
  bool active = false;    // the window is open between calls
  int current = -1;       // the item to highlight next; -1 whenever the window is opened
  int first = 0;          // the items that can be highlighted
  int last = 0;
  std::vector<PickItem> items;
};

// A definition whose item k (from 0) stands at row k, column 0 with the value k + 1, every item
// selectable.
PickListDefinition make_pick_list(const std::vector<std::string>& texts);

// Results besides the items' values.
inline constexpr int pick_escape = 99;        // Esc, or the window could not be opened
inline constexpr int pick_help = 103;         // F1 on an item
inline constexpr int pick_alt_p = 0x1900;     // 6400
inline constexpr int pick_style_bordered = 0; // every list of the program
inline constexpr int pick_style_plain = 1;

// Runs the list until a key ends it and returns:
//   Enter: the highlighted item's value (the window closes when close_flag is 1);
//   F1: 103, as Enter otherwise;
//   Esc: 99, window closed; 99 also when the window does not fit the screen;
//   Alt-P: 6400, window closed whatever the close flag;
//   PgUp, PgDn, Home, End: their key code (0x4900, 0x5100, 0x4700, 0x4F00), window left open.
// Down, Right and Space move the highlight on, Up, Left and Del back, both wrapping around; any
// other key highlights the first item whose text starts with its character (letters in either
// case). Alt-R shows the settings panel and goes on; Alt-X ends the program (error exit 0).
//
// The window (style 0 bordered, otherwise plain) is placed at (row, col) with the inside
// width x height. Items are written in text_attr, the highlighted one with foreground and
// background swapped (bright and blink kept). app.pick_list_mode 1 shows the main menu's help
// for the highlighted item before each key; 2 puts "[ Pick An Ascii Database Format ]" on the
// bottom border in the highlight attribute.
int pick_list(App& app, int style, int row, int col, int width, int height, int text_attr,
              int border_attr, PickListDefinition& definition, int close_flag);

}  // namespace ventax::shell
