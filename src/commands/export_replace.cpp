/*
 * Asks in a shadowed window whether an existing output file may be replaced and waits for a yes or
 * no key.
 */
#include "commands/export_replace.h"

#include <algorithm>
#include <string>

#include "screen/shadow.h"

namespace ventax::commands {

namespace {

constexpr int widest = 76;  // the window's inside, with its border and shadow on 80 columns

}  // namespace

bool ask_replace(screen::Display& display, screen::Attr attr, std::string_view name) {
  const std::string question = std::string(name) + " exists. Replace it? (Y/N)";
  // Two columns of padding, capped at widest: a 30-character question gives width 32 and column
  // 23.
  const int width = std::min(static_cast<int>(question.size()) + 2, widest);
  std::optional<screen::ShadowedWindow> shadowed =
      screen::open_with_shadow(display, {.row = 11,
                                         .col = (80 - width) / 2 - 1,
                                         .width = width,
                                         .height = 1,
                                         .text_attr = attr,
                                         .border_attr = attr});
  if (!shadowed) return false;
  shadowed->window.write(0, 1, question);
  for (;;) {
    const screen::Key key = display.read_key();
    // Only the key's low byte is compared; 27 is Esc, and any unlisted key leaves the loop
    // waiting.
    switch (key & 0xFF) {
      case 'y':
      case 'Y': shadowed->close(); return true;
      case 'n':
      case 'N':
      case 27:
      case '\r': shadowed->close(); return false;
      default: break;
    }
  }
}

}  // namespace ventax::commands
