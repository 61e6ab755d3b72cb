// Where a workbook keeps its parts: the sheets in their order with their names, the shared
// strings, the styles, and whether its day numbers count from 1904. Read from the package's
// relationships (_rels/.rels, then the workbook's own) and the workbook part.
#pragma once

#include <string>
#include <vector>

#include "files/status.h"
#include "workbook/zip_archive.h"

namespace ventax::workbook {

struct SheetEntry {
  std::string name;  // UTF-8, as the workbook names it
  std::string part;  // the zip part that holds its cells
  bool hidden = false;
};

struct WorkbookIndex {
  std::vector<SheetEntry> sheets;  // in the workbook's order; chart sheets left out
  std::string shared_strings;      // the part, or empty
  std::string styles;              // the part, or empty
  bool from_1904 = false;
};

// Reads the index. read_fault when the archive is no workbook (no workbook part, a sheet
// whose part is missing); the refusals of the zip and XML readers as they come.
files::Status read_index(ZipArchive& archive, WorkbookIndex& index);

// The part a relationship's target names, seen from the folder of the part that holds it
// ("xl/"): "worksheets/sheet1.xml" is "xl/worksheets/sheet1.xml", "/xl/styles.xml" is
// "xl/styles.xml", "../a.xml" climbs one folder.
std::string resolve_target(const std::string& folder, const std::string& target);

}  // namespace ventax::workbook
