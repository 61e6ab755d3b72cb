// Readers of catalog text and menu files on arbitrary bytes: nothing may crash or read past a
// buffer, and the parts of a split must come from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "compress/menu_file.h"
#include "compress/source_text.h"
#include "transfer/convert_v1.h"

using namespace ventax;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);

  std::vector<compress::MenuEntry> entries = compress::parse_menu_file(text);
  compress::sort_menu_entries(entries);
  if (compress::parse_menu_file(compress::format_menu_file(entries)).size() > entries.size()) std::abort();

  compress::LineStore store;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      store.lines.push_back(text.substr(start));
      break;
    }
    store.lines.push_back(text.substr(start, end + 1 - start));
    ++store.line_count;
    start = end + 1;
  }
  for (const compress::ItemEntry& item : compress::index_items(store)) {
    compress::HeadingParts parts = compress::split_heading(store.lines.at(item.heading_line));
    if (parts.order_number.size() + parts.price.size() > store.lines[item.heading_line].size()) std::abort();
  }

  std::string title = text.substr(0, text.find('\n'));
  std::string shifted = title;
  compress::shift_password(shifted, compress::ShiftDirection::apply);
  compress::shift_password(shifted, compress::ShiftDirection::remove);
  // Only the control bytes 16, 26 and 29 turn into a NUL, LF or CR under the shift.
  if (shifted != title && title.find_first_of(std::string("\x10\x1A\x1D", 3)) == std::string::npos) std::abort();
  compress::split_title_line(title);

  transfer::convert_v1_bytes(text);
  return 0;
}
