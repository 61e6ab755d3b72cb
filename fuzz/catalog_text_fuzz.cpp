// Readers of catalog text and menu files on arbitrary bytes: nothing may crash or read past a
// buffer, and the parts of a split must come from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalog/menu_file.h"
#include "catalog/old_text.h"
#include "catalog/source_text.h"

using namespace ventax;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);

  std::vector<catalog::MenuEntry> entries = catalog::parse_menu_file(text);
  catalog::sort_menu_entries(entries);
  if (catalog::parse_menu_file(catalog::format_menu_file(entries)).size() > entries.size())
    std::abort();

  catalog::LineStore store;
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
  for (const catalog::ItemEntry& item : catalog::index_items(store)) {
    catalog::HeadingParts parts = catalog::split_heading(store.lines.at(item.heading_line));
    if (parts.order_number.size() + parts.price.size() > store.lines[item.heading_line].size())
      std::abort();
  }

  std::string title = text.substr(0, text.find('\n'));
  std::string shifted = title;
  catalog::shift_password(shifted, catalog::ShiftDirection::apply);
  catalog::shift_password(shifted, catalog::ShiftDirection::remove);
  // Only the control bytes 16, 26 and 29 turn into a NUL, LF or CR under the shift.
  if (shifted != title && title.find_first_of(std::string("\x10\x1A\x1D", 3)) == std::string::npos)
    std::abort();
  catalog::split_title_line(title);

  catalog::convert_v1_bytes(text);
  return 0;
}
