// The pick list: a window of items, one of them highlighted, moved with the arrow keys, Space,
// Del and first letters, and chosen with Enter. The main menu, the date-format list and the
// export layout list use it.
//
// A list's definition belongs to its caller and is kept between calls: the list window may
// stay open after a paging key, and the next call goes on in it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screen/display.h"

namespace ventax::screen {

struct PickItem {
  int row = 0;  // inside the list window
  int column = 0;
  std::string text;  // code page 437
  int value = 0;     // the result when the item is chosen
};

struct PickListDefinition {
  Window window;        // the list's window while it is open
  bool active = false;  // the window is open between calls
  int current = -1;     // the item to highlight next; -1 whenever the window is opened
  int first = 0;        // the items that can be highlighted
  int last = 0;
  std::vector<PickItem> items;
};

// A definition whose item k (from 0) stands at row k, column 0 with the value k + 1, every item
// selectable.
PickListDefinition make_pick_list(const std::vector<std::string>& texts);

struct PickOptions {
  bool close_on_enter = true;  // Enter and F1 close the window
  // Centred on the bottom border of a bordered list, in the highlight attribute.
  std::string bottom_text;
  // Called with the highlighted item's index (from 0) before each key is awaited.
  std::function<void(int item)> on_highlight;
  // Called on Alt-R (the settings panel); the list then goes on.
  std::function<void()> on_settings_key;
};

enum class PickOutcome {
  chosen,  // Enter: `value` is the item's value
  help,    // F1: `value` is the item's value
  escape,  // Esc, or the window could not be opened
  alt_p,   // Alt-P; the window is closed whatever the options say
  paging,  // PgUp, PgDn, Home or End (`key`); the window stays open
  quit,    // Alt-X: the user leaves the program; the window stays as it is for the caller's end
};

struct PickResult {
  PickOutcome outcome = PickOutcome::escape;
  int value = 0;
  Key key = 0;

  // The value of a chosen item, or 0 for any other end.
  int chosen() const { return outcome == PickOutcome::chosen ? value : 0; }
};

// Runs the list until a key ends it. Down, Right and Space move the highlight on, Up, Left and
// Del back, both wrapping around; any other key highlights the first item whose text starts
// with its character (letters in either case). Alt-X returns `quit`: the list never ends the
// program itself, its caller does. With the mouse, a press on an item's row highlights it and a
// press on the highlighted item chooses it as Enter does; the wheel moves the highlight,
// stopping at the first and the last item; presses anywhere else do nothing.
//
// The window is opened with the layout (a list without a border when the layout has none).
// Items are written in the text attribute, the highlighted one with foreground and background
// swapped (bright and blink kept).
PickResult pick_list(Display& display, const WindowLayout& layout, PickListDefinition& definition,
                     const PickOptions& options);

}  // namespace ventax::screen
