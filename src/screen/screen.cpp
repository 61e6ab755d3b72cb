/*
 * Reads cell characters back out of the screen grid, for a slice of one row or the whole screen.
 */
#include "screen/screen.h"

#include <algorithm>

#include "text/cp437.h"

namespace ventax::screen {

std::string Screen::text(int row, int col, int length) const {
  std::string out;
  if (row < 0 || row >= rows) return out;
  // Columns are clamped, so col -2 with length 5 reads cells 0 to 2.
  for (int c = std::max(col, 0); c < std::min(col + length, cols); ++c) {
    out += static_cast<char>(at(row, c).ch);
  }
  return out;
}

std::string Screen::dump() const {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    out += text::to_utf8(row_text(r));
    out += '\n';
  }
  return out;
}

}  // namespace ventax::screen
