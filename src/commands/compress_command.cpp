#include "commands/compress_command.h"

#include <iostream>

#include "commands/compress_copy.h"
#include "commands/compress_encoding.h"
#include "commands/compress_menu.h"
#include "commands/compress_names.h"
#include "commands/progress_bar.h"
#include "files/directory_lock.h"
#include "program/interrupt.h"
#include "program/program_exit.h"

namespace ventax::commands {

namespace {

// Compresses one file in its steps; the first failure ends it.
CompressEnd compress(files::FileSystem& file_system, const CompressReport& report, int tab_width) {
  const NamedTarget named = name_target(file_system, report.source_name);
  if (!named.status.ok()) return {named.status};
  const CompressTarget& target = named.target;
  // Another run's menu update, or a menu file that can't be read, must stop the command before
  // the source changes: the lock is held from here to the menu file's new version.
  files::DirectoryLock lock;
  if (files::Status locked = lock_menu(file_system, lock, target, report.console); !locked.ok())
    return {locked};
  const ExpandedSource expanded = expand_source(file_system, report, target, tab_width);
  if (!expanded.status.ok()) return {expanded.status};
  const EncodedCatalog encoded =
      write_compressed_catalog(file_system, report, target, expanded.utf8);
  if (!encoded.status.ok()) return {encoded.status};
  if (CompressEnd entered = enter_in_menu(file_system, report, target, expanded.utf8);
      !entered.status.ok())
    return entered;
  program::check_interrupt();  // an interrupt that came at the very end is not a success
  if (report.style.script && !report.style.quiet) {
    report.console << report.source_name << ": " << encoded.totals.bytes_read
                   << " bytes, compressed to " << encoded.totals.bytes_written << " bytes in "
                   << target.names.output_name << "\n";
  }
  return {};
}

// Compresses one file; how it ended, its failure told.
CompressEnd compress_one(files::FileSystem& file_system, program::Console& console,
                         const std::string& source_name, int tab_width,
                         const CompressStyle& style) {
  std::ostream nowhere(nullptr);
  program::Console silent(nowhere);
  ProgressBar bar(std::cerr, style.script && progress_bar_wanted(style.quiet));
  const CompressReport report{.console = console,
                              .progress = style.script ? silent : console,
                              .style = style,
                              .bar = bar,
                              .source_name = source_name};
  CompressEnd end = compress(file_system, report, tab_width);
  if (!end.status.ok()) tell_failure(report, end);
  return end;
}

}  // namespace

program::ExitStatus compress_file(files::FileSystem& file_system, program::Console& console,
                                  const std::string& source_name, int tab_width,
                                  const CompressStyle& style) {
  return compress_one(file_system, console, source_name, tab_width, style).status.ok()
             ? program::ExitStatus::success
             : program::ExitStatus::failure;
}

void compress_catalog(files::FileSystem& file_system, program::Console& console,
                      const std::string& source_name, int tab_width) {
  const CompressEnd end = compress_one(file_system, console, source_name, tab_width, {});
  if (end.status.ok()) program::end_program(program::ExitStatus::success);
  if (end.error_exit) program::error_exit(program::ExitStatus::failure);
  program::end_program(program::ExitStatus::failure);
}

}  // namespace ventax::commands
