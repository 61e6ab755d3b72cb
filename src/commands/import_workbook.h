// Which sheets of a workbook hold catalogs: those whose first row holds the names the standard
// CSV writes (order_number, title, price, ...), in the workbook's order, with the name of the
// catalog text each goes to (the catalog's name the workbook keeps, else the sheet's).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace ventax::commands {

struct WorkbookCatalogs {
  std::vector<std::size_t> sheets;  // indexes among the workbook's sheets
  std::vector<std::string> names;   // the text's name without ".txt", each
  std::vector<bool> is_protected;   // the catalog had a password (which the workbook lacks)
};

// Nothing when the file can't be read as a workbook: the import then says why.
WorkbookCatalogs workbook_catalogs(files::FileSystem& file_system, const std::string& file_name);

}  // namespace ventax::commands
