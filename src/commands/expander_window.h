// The expander's progress window: bordered, corner at screen row 10, column 21, inside 37 x 2.
// Row 0 holds " Reading and Expanding Catalog Data", row 1 the progress marks (ProgressMarks);
// when the compressed catalog is missing it says so and waits for a key.
#pragma once

#include <optional>
#include <string_view>

#include "catalog/catalog_expander.h"
#include "screen/display.h"

namespace ventax::commands {

class ExpanderWindow {
 public:
  // Opens the window in `attr` (text and border) with its title row, the cursor at row 1,
  // column 0. Nothing when it does not fit.
  static std::optional<ExpanderWindow> open(screen::Display& display, screen::Attr attr);

  // Draws the next progress mark.
  void mark();
  // Row 0 becomes "Can't find NAME", "Press a Key" stands centred on the bottom border, and a
  // key is awaited.
  void report_missing(std::string_view name);
  void close() { window_.close(); }

 private:
  explicit ExpanderWindow(screen::Window window) : window_(std::move(window)) {}

  screen::Window window_;
  catalog::ProgressMarks marks_;
};

}  // namespace ventax::commands
