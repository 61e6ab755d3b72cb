// The export command: reads a compressed catalog and writes one delimited record per item to
// NAME.asc beside it, in the layout the command line chose or the user picks from the layout
// list; or, with the standard form, to NAME.csv. It returns how the program ends; the shell
// ends it. Memory stays fixed whatever the catalog: description lines stream
// through, and only a heading line is held.
//
// With screens, in this order: the expander's progress window (the catalog is decoded once to
// show it), the password window when the title line holds a '|', the layout list unless a
// layout switch or the standard form was given (its ninth row, standard_form_row, chooses the
// standard form with its defaults, to NAME.csv), then the records (the catalog is decoded a
// second time). Without screens, and always for the script face (--export), the catalog is
// decoded once: the layout is the switches' (layout 1 when none), and the password is asked in
// a window when screens exist for the script face (the terminal is given back before any record
// is written), else it is the first line of `password_input`.
//
// Ends (-e and the menu):
//   success                      "\nDone!\n", error exit 1 (callers may rely on status 1)
//   catalog missing              "Can't find NAME.vx" in the progress window, a key, error
//                                exit 2 (without screens the line goes to the console)
//   catalog unreadable           "Can't read NAME.vx: reason\n", error exit 2
//   wrong password               "\nPassword Failure\n", status 3
//   output can't be created      "Can't open NAME.asc.\n", status 1 (before the layout list)
//   output can't be written      "Can't write NAME.asc: reason\n", status 6
//   a line too long to be read   "Can't export NAME.vx: line N is too long ...\n", status 12
//   a character with no form     "Can't write NAME.csv: the item on line N of NAME.vx holds
//     in the chosen encoding     "X" (U+XXXX), which ENCODING has no form for\n", status 12
//   a window that can't open     status 1, no message
// The script face (--export) ends the same ways with these differences: success is status 0
// with a note "Exported N items to FILE" (none when quiet); a missing or unreadable catalog is
// a plain status 2 with its message alone; an output that can't be created is "Can't write
// FILE: reason", status 6.
//
// The script face refuses to replace an existing file it was not named with --output (names
// compared without regard to case): "NAME.csv exists; add --force to replace it\n", status 1,
// before the catalog is read; with force it replaces that file.
//
// Losses: each item whose text the chosen form can't carry back (delimited::ItemLosses) is
// reported on `errors`, whatever the face and --quiet: "Line N of NAME.vx: the export loses
// the quotation marks in the title, ...\n" (N is the item's heading line, the title line being
// line 1). The records are written as they always were. With strict, the export then ends
// with "Can't export NAME.vx whole: K items would lose text; nothing written\n", status 12,
// and writes nothing. With the standard form and price_number, a price that is not a number is
// written as it is and reported: "Line N of NAME.vx: the price "call us" is not a number\n";
// so is one that may be either of two numbers (catalog/price.h): "Line N of NAME.vx: the price
// "1,249" may be 1249 or 1.249; written as it is\n". With strict the export then ends with
// "Can't export NAME.vx: K prices are not a plain number; nothing written\n", status 12.
//
// The output is written beside the target and put in its place only when the last record is
// written: on every end but success an existing file stays as it was and no new file is left
// behind. Standard output ("-") is written as the records come; every write is checked.
#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_end.h"
#include "commands/export_options.h"
#include "commands/face.h"
#include "files/file_system.h"
#include "program/console.h"

namespace ventax::commands {

// `name` with or without an extension: it is cut at its first '.', then ".vx" and ".asc" are
// appended (files found without regard to case; NAME.csv is taken as written). The script face
// has the conventions of --export (see Ends above): no progress window and no layout list, a
// progress bar on standard error unless quiet.
CommandEnd export_catalog(files::FileSystem& file_system, program::Console& console,
                          const std::string& name, const ExportOptions& options,
                          const ExportScreens& screens, std::istream& password_input,
                          std::ostream& errors = std::cerr,
                          const Face& face = Face::original(true));

// The long option's export of several catalogs into the one output options.output (a file, or
// "-"), in the standard form or JSON Lines, in the order given. Each record starts with a field
// naming its catalog ("catalog", the catalog's file name without folder or extension), after
// one header row for them all; in JSON Lines each catalog keeps its header line and each item
// gets a "catalog" member. Every catalog is read and checked first, its password asked in turn
// (from a window, or the next line of `password_input`), its losses reported: the first one
// that fails ends the export as export_catalog would end, and nothing is written. Then the
// records are written and put in place in one step: "Exported N items of K catalogs to FILE"
// unless quiet, status 0. A catalog whose password was changed between the two passes is
// refused ("Can't export NAME.vx: it changed while it was exported", status 12, nothing
// written to a file).
CommandEnd export_catalogs(files::FileSystem& file_system, program::Console& console,
                           const std::vector<std::string>& names, const ExportOptions& options,
                           const ExportScreens& screens, std::istream& password_input,
                           std::ostream& errors, const Face& face);

}  // namespace ventax::commands
