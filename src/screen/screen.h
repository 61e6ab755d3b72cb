// The text screen every window draws into: 80 x 25 cells, each a code page 437 byte and a PC
// text attribute, plus the hardware cursor. It is the truth that terminals show and tests read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ventax::screen {

// A PC text attribute: bits 0-2 foreground colour, bit 3 bright foreground, bits 4-6 background
// colour, bit 7 blink. Colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey (bright: dark grey, light blue, ... yellow, white).
using Attr = std::uint8_t;

inline constexpr bool blinks(Attr a) { return (a & 0x80) != 0; }

// The colours swapped, bright and blink bits kept: 0x07 gives 0x70, 0x1E gives 0x69. The
// highlight bar of a pick list and the "reversed colours" of the file picker.
inline constexpr Attr reversed(Attr a) {
  return static_cast<Attr>(((a & 7) << 4) | ((a & 0x70) >> 4) | (a & 0x88));
}

inline constexpr Attr plain_attr = 0x07;  // light grey on black

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = plain_attr;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Cursor {
  int row = 0;
  int col = 0;
  bool visible = false;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

class Screen {
 public:
  static constexpr int rows = 25;
  static constexpr int cols = 80;

  // Every cell a blank in light grey on black, cursor hidden.
  Screen() = default;

  static constexpr bool contains(int row, int col) {
    return row >= 0 && row < rows && col >= 0 && col < cols;
  }
  // Row and column must be on the screen.
  Cell& at(int row, int col) { return cells_[index(row, col)]; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }

  // The characters of `length` cells from (row, col), cut at the end of the row.
  std::string text(int row, int col, int length) const;
  std::string row_text(int row) const { return text(row, 0, cols); }

  // The whole screen as 25 lines of UTF-8 text (attributes left out), for messages.
  std::string dump() const;

  Cursor cursor;

  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  static constexpr int index(int row, int col) { return row * cols + col; }
  std::array<Cell, rows * cols> cells_{};
};

}  // namespace ventax::screen
