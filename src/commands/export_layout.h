// The form an export's records take: the layout the command line chose or the user picks from
// the layout list, and the record stream that writes it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/export_options.h"
#include "commands/export_workbook.h"
#include "delimited/delimited_layout.h"
#include "delimited/json_lines_writer.h"
#include "delimited/standard_records.h"
#include "files/byte_stream.h"

namespace ventax::commands {

struct ExportForm {
  delimited::LayoutSwitches switches;
  // A form that carries every text whole: standard CSV (asked for, or chosen in the layout
  // list) or JSON Lines.
  bool standard_form = false;
  bool json = false;
  bool workbook = false;  // a workbook (also a standard form: every text whole)
};

// The form the options ask for (layout 1 when no switch is on).
ExportForm form_asked(const ExportOptions& options);

// True when the layout list is to be shown: no layout switch, --csv or --json was given.
bool layout_list_wanted(const ExportOptions& options);

enum class LayoutAnswer {
  layout,    // one of the eight layouts (every end but rows 2 to 8 is layout 1)
  standard,  // the ninth row: the standard form with its defaults, to NAME.csv
  workbook,  // the tenth row: a workbook, to NAME.xlsx
  quit,      // the list was left without a choice: the export ends at once
};

struct PickedLayout {
  LayoutAnswer answer = LayoutAnswer::layout;
  ExportForm form;
};

// Shows the layout list on `screens.display` and returns the user's choice.
PickedLayout pick_layout(const ExportScreens& screens, const ExportOptions& options);

// The record stream of a form, and its two kinds that are asked about on the way.
struct ExportRecords {
  std::unique_ptr<delimited::RecordStream> stream;
  delimited::StandardRecords* standard = nullptr;  // the standard form's stream, or null
  delimited::JsonLinesRecords* json = nullptr;     // the JSON Lines stream, or null
  ExportWorkbook* workbook = nullptr;              // the workbook its sheet goes to, or null
};

// Makes the records of `form` on `sink`. `label`: the catalog's name that starts every record
// of an export of several catalogs; `header_row`: the standard form writes its header row
// first. A workbook's records go to a sheet of `workbook`; without one (a pass that only
// checks), to the standard form on `sink`.
ExportRecords make_records(files::ByteSink& sink, const ExportOptions& options,
                           const ExportForm& form, const std::optional<std::string>& label,
                           bool header_row, ExportWorkbook* workbook = nullptr);

}  // namespace ventax::commands
