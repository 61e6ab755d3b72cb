// The export command: reads a compressed catalog and writes one delimited record per item to
// NAME.asc beside it, in the layout the command line chose or the user picks from the layout
// list. It always ends the program (program::ProgramExit).
//
// With screens, in this order: the expander's progress window (the catalog is decoded once to
// show it), the password window when the title line holds a '|', the layout list unless a
// layout switch was given, then the records (the catalog is decoded a second time, item by
// item, so memory does not grow with it). Without screens no window is drawn: the layout is
// the switches' (layout 1 when none), and the password is the first line of `password_input`
// (its line end removed; none at all is an empty answer). The catalog is then decoded once.
//
// Ends:
//   success                      "\nDone!\n", error exit 1 (callers may rely on status 1)
//   catalog missing              "Can't find NAME.vx" in the progress window, a key, error
//                                exit 2 (without screens the line goes to the console)
//   catalog unreadable           "Can't read NAME.vx: reason\n", error exit 2
//   wrong password               "\nPassword Failure\n", status 3
//   NAME.asc can't be created    "Can't open NAME.asc.\n", status 1 (before the layout list)
//   NAME.asc can't be written    "Can't write NAME.asc: reason\n", status 6
//   a window that can't open     status 1, no message
// NAME.asc is written beside the target and put in its place only when the last record is
// written: on every end but success an existing NAME.asc stays as it was and no new file is
// left behind.
#pragma once

#include <iosfwd>
#include <string>

#include "delimited/delimited_layout.h"
#include "files/file_system.h"
#include "program/console.h"
#include "screen/display.h"
#include "screen/pick_list.h"

namespace ventax::commands {

struct ExportScreens {
  screen::Display* display = nullptr;  // null: no terminal, no window at all
  screen::Attr progress_attr = 7;      // the progress window (the current screen attribute)
  screen::Attr list_attr = 7;          // the layout list (the main colours)
  screen::PickOptions list_options;    // Alt-R and the like; the bottom text is set here
};

inline constexpr const char* layout_list_bottom_text = "[ Pick An Ascii Database Format ]";

// `name` with or without an extension: it is cut at its first '.', then ".vx" and ".asc" are
// appended (files found without regard to case). `switches` come from -o, -p, -q and -a; any
// of them on means the command line chose the layout.
[[noreturn]] void export_catalog(files::FileSystem& file_system, program::Console& console,
                                 const std::string& name, const delimited::LayoutSwitches& switches,
                                 const ExportScreens& screens, std::istream& password_input);

}  // namespace ventax::commands
