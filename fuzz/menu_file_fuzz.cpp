// Arbitrary bytes as a menu file: every entry read has a title of at most 81 bytes without '|' or
// line break and without leading blanks, and a file name without outer blanks or line break; the
// sort keeps every entry and orders them by title; what is written back reads back as the same
// entries (a title cut at 81 bytes only loses its trailing blanks), and reading and writing again
// changes nothing more.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/menu_file.h"
#include "text/text.h"

namespace {

using ventax::catalog::MenuEntry;

void require(bool holds) {
  if (!holds) std::abort();
}

std::vector<std::pair<std::string, std::string>> as_pairs(const std::vector<MenuEntry>& entries) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const MenuEntry& entry : entries) pairs.emplace_back(entry.title, entry.file_name);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

void check_entry(const MenuEntry& entry) {
  const std::string& title = entry.title;
  const std::string& file = entry.file_name;
  require(title.size() <= ventax::catalog::menu_title_capacity);
  require(title.find_first_of("|\n") == std::string::npos);
  require(title.empty() || title.front() != ' ');
  require(file.find_first_of("\r\n") == std::string::npos);
  require(file.empty() || (file.front() != ' ' && file.back() != ' '));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ventax;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<MenuEntry> entries = catalog::parse_menu_file(bytes);
  require(entries.size() <=
          static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  for (const MenuEntry& entry : entries) check_entry(entry);

  const auto before = as_pairs(entries);
  catalog::sort_menu_entries(entries);
  require(as_pairs(entries) == before);
  for (std::size_t k = 1; k < entries.size(); ++k)
    require(text::compare_ignore_case(entries[k - 1].title, entries[k].title) <= 0);

  const std::string written = catalog::format_menu_file(entries);
  const std::vector<MenuEntry> reread = catalog::parse_menu_file(written);
  require(reread.size() == entries.size());
  for (std::size_t k = 0; k < reread.size(); ++k) {
    std::string title = entries[k].title;
    while (!title.empty() && title.back() == ' ') title.pop_back();
    require(reread[k].title == title);
    require(reread[k].file_name == entries[k].file_name);
  }
  require(catalog::format_menu_file(catalog::parse_menu_file(catalog::format_menu_file(reread))) ==
          catalog::format_menu_file(reread));
  return 0;
}
