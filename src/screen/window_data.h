// What the window handles and the display share about an open window: its place, its own
// cells and its teletype cursor. Only the screen layer includes this.
#pragma once

#include <vector>

#include "screen/screen.h"

namespace ventax::screen {

class Display;

struct WindowData {
  Display* display = nullptr;
  int row = 0, col = 0;  // screen position of the frame
  int frame_rows = 0, frame_cols = 0;
  int inset = 0;              // 1 with a border
  int width = 0, height = 0;  // inside
  Attr text_attr = plain_attr;
  Attr border_attr = plain_attr;
  std::vector<Cell> cells;  // the frame, row by row
  int cursor_row = 0, cursor_col = 0;
  int exceptions_at_open = 0;

  Cell& at(int frame_row, int frame_col) { return cells[frame_row * frame_cols + frame_col]; }
  bool covers(int screen_row, int screen_col) const {
    return screen_row >= row && screen_row < row + frame_rows && screen_col >= col &&
           screen_col < col + frame_cols;
  }
};

}  // namespace ventax::screen
