/*
 * Checks catalog source files one after another and folds each file's outcome into one exit
 * status. Each name is opened through its case-insensitive match. A compressed catalog is refused,
 * and any other file goes to check_catalog, whose callback prints each problem and records
 * failure. A missing or unreadable file never stops the loop; it only makes the returned status
 * graver.
 */
#include "commands/check_command.h"

#include "catalog/catalog_check.h"
#include "catalog/catalog_names.h"
#include "commands/failure_voice.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "text/quote.h"

namespace ventax::commands {

namespace {

// The graver of two statuses: an unreadable file outweighs a problem found.
program::ExitStatus graver(program::ExitStatus one, program::ExitStatus other) {
  // A higher number wins and a tie keeps the first. For example, failure (1) against read_fault
  // (2) gives 2.
  return program::to_int(other) > program::to_int(one) ? other : one;
}

}  // namespace

program::ExitStatus check_catalogs(files::FileSystem& file_system, program::Console& console,
                                   std::ostream& errors, const std::vector<std::string>& names,
                                   int tab_width, bool strict) {
  program::ExitStatus status = program::ExitStatus::success;
  for (const std::string& name : names) {
    const std::string path = files::existing_name_ignore_case(file_system, name).value_or(name);
    files::OpenedFile opened = file_system.open_for_reading(path);
    if (!opened.file) {
      errors << fault_line(name, opened.status);
      status = graver(status, failure_status(failure_of(opened.status)));
      continue;
    }
    if (names_compressed_catalog(path)) {
      errors << failure_line(Failure::compressed_catalog, name);
      status = graver(status, failure_status(Failure::compressed_catalog));
      continue;
    }
    bool failed = false;  // an error, or a warning when strict
    check_catalog(*opened.file, catalog::catalog_names(name), tab_width,
                  [&](const catalog::CatalogProblem& problem) {
                    const bool error = problem.severity == catalog::Severity::error;
                    // With strict, a warning fails the file just as an error does.
                    failed = failed || error || strict;
                    console << text::escaped(name) << ":" << problem.line << ":" << problem.column
                            << (error ? ": error: " : ": warning: ") << problem.message << "\n";
                  });
    // Reading stops when a signal comes: the run ends as the signal asks.
    if (opened.file->status().code() == files::Status::Code::stopped) program::check_interrupt();
    // A read fault outweighs problems found in the part that was read, so failure is not counted
    // for that file as well.
    if (!opened.file->status().ok()) {
      errors << fault_line(name, opened.file->status());
      status = graver(status, failure_status(Failure::unreadable));
    } else if (failed) {
      status = graver(status, program::ExitStatus::failure);
    }
  }
  return status;
}

}  // namespace ventax::commands
