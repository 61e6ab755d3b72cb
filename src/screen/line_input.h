// The name line of the file picker: plain typing at a window position, no input area.
#pragma once

#include <cstddef>
#include <string>

#include "screen/display.h"

namespace ventax::screen {

// Reads a line into `buffer`, typed at an inside position (row, col) of the window. The first
// character handled is the one standing in buffer[0] when it is called (as if just typed; a
// 0 or an empty buffer handles nothing); the buffer is emptied first and every further
// character comes from the keyboard.
//
// Each key counts as its character code; Del counts as 127. Then:
//   F2 (tested first)       returns keys::f2, the buffer keeps what was typed
//   0 (other special keys)  ignored
//   Enter or Esc            moves the window's cursor to a new line, returns keys::enter or
//                           keys::esc
//   Backspace or 127        removes the last character, erasing it on screen if shown
//   Ctrl-X, Ctrl-U, Ctrl-C  removes every character
//   other below 32          ignored
//   32-126 and 128-255      appended (up to max_length characters); in mode 1 shown at the
//                           cursor while the cursor is inside the window's width, in any
//                           other mode not shown
Key wn_ctext(Window& window, std::string& buffer, int mode, int row, int col,
             std::size_t max_length = std::string::npos);

}  // namespace ventax::screen
