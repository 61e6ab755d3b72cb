// A window with a shadow: two blank strips in the shadow attribute opened after it, one two
// columns wide right of its frame (from the frame's second row to the row below it), one a row
// high below its frame (from the frame's third column to its last column but one; for a
// bordered window that is as wide as the inside).
#pragma once

#include <optional>

#include "screen/display.h"

namespace ventax::screen {

inline constexpr Attr shadow_attr = 0x00;  // black on black

struct ShadowedWindow {
  Window window;
  Window right_strip;
  Window bottom_strip;

  // Closes the strips, then the window.
  void close() {
    bottom_strip.close();
    right_strip.close();
    window.close();
  }
};

// Opens the window and its strips, or nothing (and leaves the screen as it was) when any of
// them does not fit the screen.
std::optional<ShadowedWindow> open_with_shadow(Display& display, const WindowLayout& layout,
                                               Attr attr = shadow_attr);

}  // namespace ventax::screen
