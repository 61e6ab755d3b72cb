// The main program's menu files: "ventrel.tl" lists catalogs, "ventrel.fm" order forms. Each
// line is a title, " | ", the compressed catalog's file name and CR LF, sorted by title.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/directory_lock.h"
#include "files/file_system.h"
#include "program/console.h"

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

// Enters the compressed catalog made from `source_name` in its menu file under the title read
// from the source's first line, replacing its old entry and dropping entries whose file is
// gone (with a "Removing" message each). Reserved texts change no menu file. Holds the lock of
// the current directory from the read of the menu file to the rename of its new version (a
// second run waits; "Can't lock NAME: another run holds it", status 1, when it never comes).
// Ends the program when the source can't be read, the menu file exists but can't be read or
// is no ordinary file or larger than 4 MB ("Can't read NAME: reason", status 1), the menu
// would hold more than 99 entries (status 1, menu unchanged) or the menu file can't be
// written (error exit 1); the old menu file stays whole in every case. A pending interrupt
// ends it with the interrupt's status.
void update_menu_file(files::FileSystem& file_system, program::Console& console,
                      const std::string& source_name);

// Takes the lock update_menu_file takes for the menu file that `source_name` would be entered
// in, so that a command holds it before it writes anything; update_menu_file then shares it.
// Ends the program as update_menu_file does when the lock can't be had. Reserved texts take none.
void lock_menu_file(files::DirectoryLock& lock, program::Console& console,
                    const std::string& source_name);

// Ends the program as update_menu_file does when the menu file that `source_name` would be
// entered in exists but can't be read; returns when it can be read or is missing. Lets a
// command stop before it changes anything.
void check_menu_file(files::FileSystem& file_system, program::Console& console,
                     const std::string& source_name);

}  // namespace ventax::catalog
