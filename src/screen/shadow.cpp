/*
 * Opens a window and then two borderless strips in the shadow attribute beside and below its outer
 * frame, all through the same display, and bundles them so that close() can take them down in
 * reverse order.
 */
#include "screen/shadow.h"

namespace ventax::screen {

std::optional<ShadowedWindow> open_with_shadow(Display& display, const WindowLayout& layout,
                                               Attr attr) {
  // A double border adds a cell on each side: a 20 x 5 inside at (3, 10) makes a 22 x 7 frame,
  // with the right strip at (4, 32) and the bottom strip at (10, 12), 20 wide.
  int inset = layout.border == Border::double_line ? 1 : 0;
  int frame_rows = layout.height + 2 * inset;
  int frame_cols = layout.width + 2 * inset;
  std::optional<Window> window = display.open_window(layout);
  // The main window opens first, so the strips are drawn over the screen after it.
  if (!window) return std::nullopt;
  std::optional<Window> right = display.open_window({.row = layout.row + 1,
                                                     .col = layout.col + frame_cols,
                                                     .width = 2,
                                                     .height = frame_rows,
                                                     .text_attr = attr,
                                                     .border_attr = attr,
                                                     .border = Border::none});
  if (!right) return std::nullopt;
  std::optional<Window> bottom = display.open_window({.row = layout.row + frame_rows,
                                                      .col = layout.col + 2,
                                                      .width = frame_cols - 2,
                                                      .height = 1,
                                                      .text_attr = attr,
                                                      .border_attr = attr,
                                                      .border = Border::none});
  if (!bottom) return std::nullopt;
  return ShadowedWindow{std::move(*window), std::move(*right), std::move(*bottom)};
}

}  // namespace ventax::screen
