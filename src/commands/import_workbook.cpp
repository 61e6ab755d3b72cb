/*
 * Lists the workbook's sheets whose first row reads as a header with marks. For each one it
 * records the sheet's index, whether its catalog was protected, and a file name. A sheet that
 * can't be started empties the whole result, even after earlier finds.
 */
#include "commands/import_workbook.h"

#include "delimited/marks.h"
#include "text/cp437.h"
#include "workbook/workbook_reader.h"

namespace ventax::commands {

namespace {

// A name for a file: the characters a path would take apart become '_'.
std::string file_name_of(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  // An empty name, "." or ".." names no file of its own, so it becomes "sheet"; "a/b" becomes
  // "a_b".
  if (name.empty() || name == "." || name == "..") name = "sheet";
  return name;
}

}  // namespace

WorkbookCatalogs workbook_catalogs(files::FileSystem& file_system, const std::string& file_name) {
  WorkbookCatalogs found;
  files::OpenedFile opened = file_system.open_for_reading(file_name);
  if (!opened.file) return found;
  workbook::WorkbookReader reader(*opened.file);
  if (!reader.open().ok()) return found;
  for (std::size_t k = 0; k < reader.sheets().size(); ++k) {
    if (!reader.start_sheet(k).ok()) return {};
    delimited::FieldTable names;
    if (reader.read(names).status != workbook::RowStatus::record) continue;
    if (delimited::marks_from_header(names).marks.empty()) continue;
    const workbook::WorkbookSheet& sheet = reader.sheets()[k];
    // The three vectors grow together, so index i of each describes the same sheet.
    found.sheets.push_back(k);
    found.is_protected.push_back(sheet.catalog && sheet.catalog->is_protected);
    found.names.push_back(file_name_of(sheet.catalog && !sheet.catalog->catalog.empty()
                                           ? text::to_utf8(sheet.catalog->catalog)
                                           : sheet.name));
  }
  return found;
}

}  // namespace ventax::commands
