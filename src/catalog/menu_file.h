// The main program's menu files: "ventrel.tl" lists catalogs, "ventrel.fm" order forms. Each
// line is a title, " | ", the compressed catalog's file name and CR LF, sorted by title.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_names.h"
#include "files/file_system.h"

namespace ventax::catalog {

inline constexpr int menu_capacity = 99;
inline constexpr std::size_t menu_title_capacity = 81;

struct MenuEntry {
  std::string title;
  std::string file_name;
};

// Splits every line that is not blank (LF or CR LF ended, any length) at its first '|' into title
// and file name, both without outer blanks; a line without '|' has an empty file name.
std::vector<MenuEntry> parse_menu_file(std::string_view contents);

// Orders the entries by title without regard to case with the menu's exchange sort: for each
// entry, every later entry whose title sorts before it is exchanged with it. Entries with equal
// titles keep the order that this sort gives.
void sort_menu_entries(std::vector<MenuEntry>& entries);

// The file's bytes: "title | file name" and CR LF per entry.
std::string format_menu_file(const std::vector<MenuEntry>& entries);

// The menu file that a compressed catalog made from a source with these names is entered in.
const char* menu_file_name(const CatalogNames& names);

enum class MenuOutcome {
  done,               // entered (or, for a reserved text, nothing to enter); for the check: the
                      // menu file can be read or is missing
  source_unreadable,  // the source's title line can't be read
  menu_unreadable,    // the menu file exists but can't be read, is no ordinary file or is
                      // larger than 4 MB
  too_many_entries,   // the menu would hold more than 99 entries
  menu_unwritable,    // the new menu file can't be created or put in place
  stopped,            // `stop` said so before the new menu file was put in place
};

struct MenuUpdate {
  MenuOutcome outcome = MenuOutcome::done;
  std::string menu_name;   // "ventrel.tl" or "ventrel.fm"; empty for a reserved text
  files::FileFault fault;  // why the menu file can't be read or written
  // Entries dropped because their compressed catalog is gone, in the menu's order; they are
  // reported whatever the outcome.
  std::vector<MenuEntry> removed;
};

// Enters the compressed catalog made from `source_name` in its menu file under the title read
// from the source's first line, replacing its old entry and dropping entries whose file is
// gone. Reserved texts change no menu file. `stop` is asked before each entry and before the
// new menu file is put in place. On any outcome but done the old menu file stays whole. The
// caller holds the directory lock for the menu file (files::DirectoryLock) around the call,
// so that two runs at once never lose each other's entry.
// A UTF-8 source (`utf8_source`) gives its title in code page 437, as the catalog stores it.
MenuUpdate update_menu_file(files::FileSystem& file_system, const std::string& source_name,
                            const std::function<bool()>& stop, bool utf8_source = false);

// Tells, as update_menu_file would (done or menu_unreadable), whether the menu file that
// `source_name` would be entered in can be read. Lets a command stop before it changes
// anything.
MenuUpdate check_menu_file(files::FileSystem& file_system, const std::string& source_name);

}  // namespace ventax::catalog
