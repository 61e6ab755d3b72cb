/*
 * Enters a compressed catalog in its menu file: the title comes from the source's first line,
 * catalog::update_menu_file rewrites the menu file and returns the entries it dropped, and each
 * dropped entry is told on the console. The update's status is then turned into a CompressEnd,
 * with error_exit set where -c ends through the error exit.
 */
#include "commands/compress_menu.h"

#include "catalog/menu_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/quote.h"

namespace ventax::commands {

namespace {

// -c's line for a menu file that can't be replaced: the original's, with the reason when the
// file itself was refused.
std::string cant_open(const catalog::CatalogNames& names, const files::Status& fault) {
  std::string message = std::string("\nCan't open ") + catalog::menu_file_name(names);
  // The reason is added only for a refusal of the file itself, a foreign link or not a regular
  // file; other faults keep the bare line.
  if (fault.refusal() == files::Status::Refusal::foreign_link ||
      fault.refusal() == files::Status::Refusal::not_regular) {
    message += ": " + fault.reason();
  }
  return message;
}

}  // namespace

CompressEnd enter_in_menu(files::FileSystem& file_system, const CompressReport& report,
                          const CompressTarget& target, bool utf8) {
  // A reserved text has no menu file, and lock_menu took no lock for it.
  if (target.names.reserved) return {};
  catalog::MenuTitle title = catalog::read_menu_title(file_system, target.source_name, utf8);
  if (!title.status.ok()) {
    return {files::Status::read_fault("\nCan't open " + target.source_name, title.status), true};
  }
  // The callback lets the update stop when a signal is pending; that comes back as the stopped
  // code.
  const catalog::MenuUpdate update =
      catalog::update_menu_file(file_system, target.names, std::move(title.title),
                                [] { return program::pending_signal() != 0; });
  // Dropped entries are told before the status is looked at, so they show even when the update
  // then fails.
  for (const catalog::MenuEntry& entry : update.removed) {
    report.console << "Removing \"" << text::escaped(entry.title)
                   << "\" From The Menu:\n Catalog File \"" << text::escaped(entry.file_name)
                   << "\" Not Found\n";
  }
  switch (update.status.code()) {
    case files::Status::Code::ok: return {};
    case files::Status::Code::write_fault:
      return {files::Status::write_fault(cant_open(target.names, update.status), update.status),
              true};
    case files::Status::Code::stopped:
      // The pending signal goes to check_interrupt first; if that returns, the run ends with
      // failure.
      program::check_interrupt();
      program::end_program(program::ExitStatus::failure);  // stopped only for a signal
    default: return {update.status};
  }
}

}  // namespace ventax::commands
