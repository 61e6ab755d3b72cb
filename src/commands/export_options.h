// What an export is asked to do: the screens it may use and the options of the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "delimited/delimited_layout.h"
#include "delimited/standard_records.h"
#include "screen/display.h"
#include "screen/pick_list.h"

namespace ventax::commands {

struct ExportScreens {
  screen::Display* display = nullptr;  // null: no terminal, no window at all
  screen::Attr progress_attr = 7;      // the progress window (the current screen attribute)
  screen::Attr list_attr = 7;          // the layout list (the main colours)
  screen::PickOptions list_options;    // Alt-R and the like; the bottom text is set here
};

struct ExportOptions {
  // -o, -p, -q and -a; any of them on means the command line chose the layout. -a also puts the
  // description lines into one field of the standard form.
  delimited::LayoutSwitches switches;
  // --csv: the standard form, to NAME.csv, with its delimiter, header row and encoding.
  bool standard = false;
  delimited::StandardOptions standard_options;
  // --json: JSON Lines, to NAME.jsonl: a header line with the catalog's name and title, then
  // one object per item (delimited/json_lines_writer.h).
  bool json = false;
  // --xlsx: a workbook, to NAME.xlsx: a sheet per catalog, texts as text cells, prices as
  // number cells (workbook/workbook_writer.h).
  bool xlsx = false;
  // --output: the file's exact name, or "-" for standard output; none: NAME.asc or NAME.csv.
  std::optional<std::string> output;
  // --force: the script face replaces an existing output file that --output did not name.
  bool force = false;
  // --strict: an export that would lose text (see Losses) writes nothing.
  bool strict = false;
  // --verbose: every loss is told, one line each, before the summary.
  bool verbose = false;
};

inline constexpr const char* layout_list_bottom_text = "[ Pick An Ascii Database Format ]";
// The layout list's row under the eight layouts: the standard form, to NAME.csv.
inline constexpr std::string_view standard_form_row =
    "9 Standard CSV:    1234,Text,12.95,Text,,  (UTF-8, header row)   ";
// The row under it: a spreadsheet workbook, to NAME.xlsx.
inline constexpr std::string_view workbook_row =
    "10 Spreadsheet (xlsx): texts as text cells, prices as numbers    ";

}  // namespace ventax::commands
