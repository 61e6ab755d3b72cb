/*
 * Checks each named catalog source in turn. Each problem found goes to the console as
 * name:line:column: message, and open or read failures go to the error stream. The result is 0
 * when every file is clean, 1 when problems were found, and 2 when any file could not be opened or
 * read.
 */
#include "compress/check_command.h"

#include "compress/catalog_check.h"
#include "compress/catalog_names.h"
#include "files/find_file.h"

namespace ventax::compress {

int check_catalogs(files::FileSystem& file_system, program::Console& console, std::ostream& errors,
                   const std::vector<std::string>& names, int tab_width) {
  int status = 0;
  for (const std::string& name : names) {
    const std::string path = files::existing_name_ignore_case(name).value_or(name);
    files::OpenedFile opened = file_system.open_for_reading(path);
    if (!opened.file) {
      errors << "Can't read " << name << ": " << opened.fault.reason() << "\n";
      status = 2;
      continue;
    }
    const std::uint64_t problems = check_catalog(
        *opened.file, catalog_names(name), tab_width, [&](const CatalogProblem& problem) {
          console << name << ":" << problem.line << ":" << problem.column << ": "
                  << problem.message << "\n";
        });
    if (opened.file->error() != 0) {
      errors << "Can't read " << name << ": " << files::FileFault{.error = opened.file->error()}.reason()
             << "\n";
      status = 2;
    } else if (problems > 0 && status == 0) {
      status = 1;
    }
  }
  return status;
}

}  // namespace ventax::compress
