/*
 * Reads a line key by key, taking the caller's buffer[0] as the first key and echoing accepted
 * characters in mode 1 while they fit; `shown` counts the characters drawn, so erasing clears only
 * cells that were written.
 */
#include "screen/line_input.h"

#include <algorithm>

namespace ventax::screen {

Key wn_ctext(Window& window, std::string& buffer, int mode, int row, int col,
             std::size_t max_length) {
  // Taken before clear() empties the buffer; 0 means there is no first key.
  std::uint8_t pending = buffer.empty() ? 0 : static_cast<std::uint8_t>(buffer[0]);
  buffer.clear();
  std::size_t shown = 0;  // the first `shown` characters of the buffer stand on the screen
  // With "abc" all shown, popping leaves size 2 below 3, so cell col+2 is blanked; characters
  // never drawn erase nothing.
  auto erase_last = [&] {
    buffer.pop_back();
    if (buffer.size() < shown) {
      --shown;
      window.write(row, col + static_cast<int>(shown), " ");
    }
  };
  for (bool first = true;; first = false) {
    Key key;
    if (first) {
      key = key_for_char(pending);
    } else {
      // The cursor waits after the last shown character, held on the window's last column.
      key = window.read_key_at(row, std::min(col + static_cast<int>(shown), window.width() - 1));
    }
    if (first && pending == 0) continue;
    if (key == keys::f2) return keys::f2;
    std::uint8_t c = char_code(key) & 127;
    if (key == keys::del) c = 127;
    if (c == 0) continue;
    if (c == chars::enter || c == chars::esc) {
      window.move_cursor(row, col + static_cast<int>(shown));
      window.put_text("\n");
      return c == chars::enter ? keys::enter : keys::esc;
    }
    if (c == 8 || c == 127) {
      if (!buffer.empty()) erase_last();
    } else if (c == 24 || c == 21 || c == 3) {
      while (!buffer.empty()) erase_last();
    } else if (c >= 32 && buffer.size() < max_length) {
      buffer += static_cast<char>(c);
      if (mode == 1 && col + static_cast<int>(shown) < window.width()) {
        window.write(row, col + static_cast<int>(shown), std::string(1, static_cast<char>(c)));
        ++shown;
      }
    }
  }
}

}  // namespace ventax::screen
