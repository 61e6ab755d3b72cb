/*
 * Enters a compressed catalog in the main program's menu file, whose lines read "title | file
 * name" ending in CR LF. The source's first line gives the new entry's title. Entries for the same
 * file, or whose catalog file no longer exists, are dropped. The rest are sorted by title and
 * written through files::AtomicFile, committed only after the whole text is written.
 */
#include "compress/menu_file.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <utility>

#include "compress/catalog_names.h"
#include "compress/source_text.h"
#include "files/atomic_file.h"
#include "files/find_file.h"
#include "shell/error_exit.h"
#include "text/text.h"

namespace ventax::compress {

namespace {

// The title is the first line up to its first '|', CR or LF, cut at menu_title_capacity bytes; a
// file that won't open gives an empty title.
std::string read_title(const std::string& source_path) {
  std::ifstream source(source_path, std::ios::binary);
  std::string title;
  char byte;
  while (title.size() < menu_title_capacity && source.get(byte) && byte != '|' && byte != '\r' &&
         byte != '\n') {
    title += byte;
  }
  return title;
}

// A missing menu file reads as empty, so the first catalog starts a new menu.
std::string read_whole_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<MenuEntry> parse_menu_file(std::string_view contents) {
  std::vector<MenuEntry> entries;
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    // Lines may end in LF or CR LF; lines of only blanks are dropped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    TitleParts parts = split_title_line(line);
    if (parts.title.size() > menu_title_capacity) parts.title.resize(menu_title_capacity);
    entries.push_back({std::move(parts.title), std::move(parts.password)});
  }
  return entries;
}

void sort_menu_entries(std::vector<MenuEntry>& entries) {
  // Exchange sort by title, ignoring case; it is not stable, so entries with equal titles may
  // change order.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      if (text::compare_ignore_case(entries[i].title, entries[j].title) > 0) {
        std::swap(entries[i], entries[j]);
      }
    }
  }
}

std::string format_menu_file(const std::vector<MenuEntry>& entries) {
  std::string contents;
  for (const MenuEntry& entry : entries) {
    contents += entry.title + " | " + entry.file_name + "\r\n";
  }
  return contents;
}

void update_menu_file(const std::string& source_name, std::ostream& console) {
  CatalogNames names = catalog_names(source_name);
  // Reserved names get no menu entry; order forms go to one menu file and other catalogs to the
  // other.
  if (names.reserved) return;
  const char* menu_name = names.order_form ? "ventrel.fm" : "ventrel.tl";
  std::string menu_path = files::existing_name_ignore_case(menu_name).value_or(menu_name);

  std::string source_path = files::existing_name_ignore_case(source_name).value_or(source_name);
  if (!files::is_regular_file(source_path)) {
    console << "\nCan't open " << source_name;
    shell::error_exit(1);
  }
  MenuEntry new_entry{read_title(source_path), names.output_name};

  std::vector<MenuEntry> kept;
  for (MenuEntry& entry : parse_menu_file(read_whole_file(menu_path))) {
    // An older entry for the same file is replaced rather than duplicated.
    if (text::equals_ignore_case(entry.file_name, new_entry.file_name)) continue;
    if (files::regular_file_exists_ignore_case(entry.file_name)) {
      kept.push_back(std::move(entry));
    } else {
      console << "Removing \"" << entry.title << "\" From The Menu:\n Catalog File \""
              << entry.file_name << "\" Not Found\n";
    }
  }
  // The count includes the new entry; a full menu ends the program with status 0 and leaves the
  // menu file as it was.
  if (kept.size() + 1 > static_cast<std::size_t>(menu_capacity)) {
    console << "Too many categories.  Maximum = " << menu_capacity << "\n";
    shell::end_program(0);
  }
  kept.push_back(std::move(new_entry));
  sort_menu_entries(kept);

  files::AtomicFile menu;
  if (menu.open(menu_path)) {
    menu.write(format_menu_file(kept));
    if (menu.commit()) return;
  }
  console << "\nCan't open " << menu_name;
  shell::error_exit(1);
}

}  // namespace ventax::compress
