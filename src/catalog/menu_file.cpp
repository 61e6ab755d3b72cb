/*
 * Reads, rebuilds and writes the menu file that lists compressed catalogs under their titles.
 * update_menu_file is the main path: it reads the whole menu file, parses it into entries, drops
 * the entry for the same file and those whose file no longer exists, adds the new entry, sorts by
 * title and writes the result through start_replacing and commit. check_menu_file runs the same
 * read alone so a caller can fail early, and read_menu_title takes a new entry's title from the
 * start of a source file. Every file name is first matched against the existing names without
 * regard to case.
 */
#include "catalog/menu_file.h"

#include <algorithm>
#include <utility>

#include "catalog/catalog_names.h"
#include "catalog/source_encoding.h"
#include "catalog/source_text.h"
#include "files/find_file.h"
#include "text/text.h"

namespace ventax::catalog {

namespace {

// A menu file of 99 entries is a few kilobytes; anything near this size is not one.
constexpr std::size_t menu_file_size_limit = 4 << 20;

// The menu file's bytes; empty when it is missing. `status` tells when it can't be read.
files::WholeFile read_menu_file(files::FileSystem& file_system, const std::string& path) {
  // A missing file is no fault here: it reads as an empty menu, so the first update starts a new
  // one.
  files::WholeFile whole = files::read_whole_file(file_system, path, menu_file_size_limit);
  if (whole.status.missing()) return {};
  return whole;
}

std::string existing_path(files::FileSystem& file_system, const std::string& name) {
  // With no match, the name as given is used, so a new menu file is written under that spelling.
  return files::existing_name_ignore_case(file_system, name).value_or(name);
}

}  // namespace

std::vector<MenuEntry> parse_menu_file(std::string_view contents) {
  std::vector<MenuEntry> entries;
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Empty lines and lines of spaces only never become entries.
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    TitleParts parts = split_title_line(line);
    if (parts.title.size() > menu_title_capacity) parts.title.resize(menu_title_capacity);
    entries.push_back({std::move(parts.title), std::move(parts.password)});
  }
  return entries;
}

void sort_menu_entries(std::vector<MenuEntry>& entries) {
  // With n entries this makes n(n-1)/2 comparisons, 4851 for a full menu of 99. It is not stable:
  // for "b", "A", "a" the first pass gives "A", "b", "a" and the second "A", "a", "b".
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

const char* menu_file_name(const CatalogNames& names) {
  return names.order_form ? "ventrel.fm" : "ventrel.tl";
}

files::Status check_menu_file(files::FileSystem& file_system, const CatalogNames& names) {
  if (names.reserved) return {};
  const char* menu_name = menu_file_name(names);
  const files::Status fault =
      read_menu_file(file_system, existing_path(file_system, menu_name)).status;
  if (!fault.ok()) return files::Status::cant_read(menu_name, fault);
  return {};
}

MenuTitle read_menu_title(files::FileSystem& file_system, const std::string& source_name,
                          bool utf8_source) {
  // A character of UTF-8 takes at most four bytes.
  files::WholeFile source = files::read_file(file_system, existing_path(file_system, source_name),
                                             menu_title_capacity * (utf8_source ? 4 : 1));
  if (!source.status.ok()) return {files::Status::cant_read(source_name, source.status), {}};
  std::string head = utf8_source ? stored_text(source.bytes) : std::move(source.bytes);
  // The cut to 81 bytes comes before the search for '|', CR and LF, so the title ends at whichever
  // comes first: one of those or the 81st byte.
  head.resize(std::min(head.size(), menu_title_capacity));
  return {{}, head.substr(0, head.find_first_of("|\r\n"))};
}

MenuUpdate update_menu_file(files::FileSystem& file_system, const CatalogNames& names,
                            std::string title, const std::function<bool()>& stop) {
  if (names.reserved) return {};
  MenuUpdate result;
  auto end = [&result](files::Status status) {
    result.status = std::move(status);
    return std::move(result);
  };
  const char* menu_name = menu_file_name(names);
  const std::string menu_path = existing_path(file_system, menu_name);
  MenuEntry new_entry{std::move(title), names.output_name};

  files::WholeFile menu_bytes = read_menu_file(file_system, menu_path);
  if (!menu_bytes.status.ok()) return end(files::Status::cant_read(menu_name, menu_bytes.status));
  std::vector<MenuEntry> kept;
  files::NameIndex existing(file_system);
  for (MenuEntry& entry : parse_menu_file(menu_bytes.bytes)) {
    if (stop()) return end(files::Status::stopped());
    // The old entry of the same file is dropped here rather than kept, so the new title takes its
    // place after sorting.
    if (text::equals_ignore_case(entry.file_name, new_entry.file_name)) continue;
    if (existing.regular_file_exists(entry.file_name)) {
      kept.push_back(std::move(entry));
    } else {
      result.removed.push_back(std::move(entry));
    }
  }
  // Checked after stale entries are dropped: with 99 live entries the count is 100 and the update
  // fails, while replacing an existing entry never adds to it.
  if (kept.size() + 1 > static_cast<std::size_t>(menu_capacity)) {
    return end(
        files::Status::limit("Too many categories.  Maximum = " + std::to_string(menu_capacity)));
  }
  kept.push_back(std::move(new_entry));
  sort_menu_entries(kept);

  files::StartedFile menu = file_system.start_replacing(menu_path);
  if (!menu.file) return end(files::Status::cant_write(menu_name, menu.status));
  menu.file->write_text(format_menu_file(kept));
  if (stop()) return end(files::Status::stopped());
  if (files::Status committed = menu.file->commit(); !committed.ok())
    return end(files::Status::cant_write(menu_name, committed));
  return result;
}

}  // namespace ventax::catalog
