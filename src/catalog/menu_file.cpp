#include "catalog/menu_file.h"

#include <utility>

#include "catalog/catalog_names.h"
#include "catalog/source_text.h"
#include "files/directory_lock.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/text.h"

namespace ventax::catalog {

namespace {

// A menu file of 99 entries is a few kilobytes; anything near this size is not one.
constexpr std::size_t menu_file_size_limit = 4 << 20;

const char* menu_file_name(const CatalogNames& names) {
  return names.order_form ? "ventrel.fm" : "ventrel.tl";
}

// The menu file's bytes; empty when it is missing. Ends the program when it can't be read.
std::string read_menu_file(files::FileSystem& file_system, program::Console& console,
                           const std::string& path, const char* menu_name) {
  files::WholeFile whole = files::read_whole_file(file_system, path, menu_file_size_limit);
  if (!whole.fault.failed() || whole.fault.missing()) return whole.bytes;
  console << "Can't read " << menu_name << ": " << whole.fault.reason() << "\n";
  program::end_program(program::ExitStatus::failure);
}

}  // namespace

std::vector<MenuEntry> parse_menu_file(std::string_view contents) {
  std::vector<MenuEntry> entries;
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    TitleParts parts = split_title_line(line);
    if (parts.title.size() > menu_title_capacity) parts.title.resize(menu_title_capacity);
    entries.push_back({std::move(parts.title), std::move(parts.password)});
  }
  return entries;
}

void sort_menu_entries(std::vector<MenuEntry>& entries) {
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

void check_menu_file(files::FileSystem& file_system, program::Console& console,
                     const std::string& source_name) {
  const CatalogNames names = catalog_names(source_name);
  if (names.reserved) return;
  const char* menu_name = menu_file_name(names);
  read_menu_file(file_system, console,
                 files::existing_name_ignore_case(menu_name).value_or(menu_name), menu_name);
}

void lock_menu_file(files::DirectoryLock& lock, program::Console& console,
                    const std::string& source_name) {
  const CatalogNames names = catalog_names(source_name);
  if (names.reserved) return;
  if (!lock.acquire_for(menu_file_name(names), console))
    program::end_program(program::ExitStatus::failure);
}

void update_menu_file(files::FileSystem& file_system, program::Console& console,
                      const std::string& source_name) {
  const CatalogNames names = catalog_names(source_name);
  if (names.reserved) return;
  const char* menu_name = menu_file_name(names);
  // Held from the read of the menu file to the rename of its new version: a second run waits.
  files::DirectoryLock lock;
  if (!lock.acquire_for(menu_name, console)) program::end_program(program::ExitStatus::failure);
  const std::string menu_path = files::existing_name_ignore_case(menu_name).value_or(menu_name);

  const std::string source_path =
      files::existing_name_ignore_case(source_name).value_or(source_name);
  files::WholeFile source = files::read_file(file_system, source_path, menu_title_capacity);
  if (source.fault.failed()) {
    console << "\nCan't open " << source_name;
    program::error_exit(program::ExitStatus::failure);
  }
  const std::string& head = source.bytes;
  MenuEntry new_entry{head.substr(0, head.find_first_of("|\r\n")), names.output_name};

  std::vector<MenuEntry> kept;
  files::NameIndex existing(file_system);
  for (MenuEntry& entry :
       parse_menu_file(read_menu_file(file_system, console, menu_path, menu_name))) {
    program::check_interrupt();
    if (text::equals_ignore_case(entry.file_name, new_entry.file_name)) continue;
    if (existing.regular_file_exists(entry.file_name)) {
      kept.push_back(std::move(entry));
    } else {
      console << "Removing \"" << entry.title << "\" From The Menu:\n Catalog File \""
              << entry.file_name << "\" Not Found\n";
    }
  }
  if (kept.size() + 1 > static_cast<std::size_t>(menu_capacity)) {
    console << "Too many categories.  Maximum = " << menu_capacity << "\n";
    program::end_program(program::ExitStatus::failure);
  }
  kept.push_back(std::move(new_entry));
  sort_menu_entries(kept);

  files::StartedFile menu = file_system.start_replacing(menu_path);
  if (menu.file) {
    menu.file->write_text(format_menu_file(kept));
    program::check_interrupt();
    if (menu.file->commit()) return;
  }
  console << "\nCan't open " << menu_name;
  if (menu.fault.foreign_link || menu.fault.not_regular) console << ": " << menu.fault.reason();
  program::error_exit(program::ExitStatus::failure);
}

}  // namespace ventax::catalog
