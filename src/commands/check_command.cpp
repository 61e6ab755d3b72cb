#include "commands/check_command.h"

#include "catalog/catalog_check.h"
#include "catalog/catalog_names.h"
#include "files/find_file.h"
#include "text/quote.h"

namespace ventax::commands {

program::ExitStatus check_catalogs(files::FileSystem& file_system, program::Console& console,
                                   std::ostream& errors, const std::vector<std::string>& names,
                                   int tab_width) {
  program::ExitStatus status = program::ExitStatus::success;
  for (const std::string& name : names) {
    const std::string path = files::existing_name_ignore_case(file_system, name).value_or(name);
    files::OpenedFile opened = file_system.open_for_reading(path);
    if (!opened.file) {
      errors << files::cant_read(name, opened.fault) << "\n";
      status = program::ExitStatus::read_fault;
      continue;
    }
    const std::uint64_t problems =
        check_catalog(*opened.file, catalog::catalog_names(name), tab_width,
                      [&](const catalog::CatalogProblem& problem) {
                        console << text::escaped(name) << ":" << problem.line << ":"
                                << problem.column << ": " << problem.message << "\n";
                      });
    if (opened.file->error() != 0) {
      errors << files::cant_read(name, opened.file->error()) << "\n";
      status = program::ExitStatus::read_fault;
    } else if (problems > 0 && status == program::ExitStatus::success) {
      status = program::ExitStatus::failure;
    }
  }
  return status;
}

}  // namespace ventax::commands
