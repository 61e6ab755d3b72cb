// The main program's menu files: "ventrel.tl" lists catalogs, "ventrel.fm" order forms. Each
// line is a title, " | ", the compressed catalog's file name and CR LF, sorted by title.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_names.h"
#include "files/file_system.h"
#include "files/status.h"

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

// The title a source gives its menu entry: its first line up to a '|', CR or LF, at most 81
// bytes; a UTF-8 source (`utf8_source`) gives it in code page 437, as the catalog stores it.
// A source that can't be read gives its Status::cant_read.
struct MenuTitle {
  files::Status status;
  std::string title;
};
MenuTitle read_menu_title(files::FileSystem& file_system, const std::string& source_name,
                          bool utf8_source = false);

struct MenuUpdate {
  // Ok when entered (or, for a reserved text, nothing to enter). A menu file that exists but
  // can't be read, is no ordinary file or is larger than 4 MB: read_fault, "Can't read NAME:
  // reason". More than 99 entries: limit, "Too many categories.  Maximum = 99". The new menu
  // file can't be made or put in place: write_fault, "Can't write NAME: reason". `stop` said
  // so: stopped.
  files::Status status;
  // Entries dropped because their compressed catalog is gone, in the menu's order; they are
  // reported whatever the status.
  std::vector<MenuEntry> removed;
};

// Enters the compressed catalog of `names` in its menu file under `title`, replacing its old
// entry and dropping entries whose file is gone. Reserved texts change no menu file. `stop` is
// asked before each entry and before the new menu file is put in place. On any status but ok
// the old menu file stays whole. The caller holds the directory lock for the menu file
// (files::DirectoryLock) around the call, so that two runs at once never lose each other's
// entry.
MenuUpdate update_menu_file(files::FileSystem& file_system, const CatalogNames& names,
                            std::string title, const std::function<bool()>& stop);

// Tells, as update_menu_file would (ok or read_fault), whether the menu file of `names` can be
// read. Lets a command stop before it changes anything.
files::Status check_menu_file(files::FileSystem& file_system, const CatalogNames& names);

}  // namespace ventax::catalog
