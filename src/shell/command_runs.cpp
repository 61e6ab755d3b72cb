/*
 * Turns each command the option table names into a call of its command in commands/, passing the
 * file system, console and options held in App. It also picks the face each command speaks in from
 * RunOptions. A run returns its end wrapped in plain_end, or nothing when the command line should
 * move on to its next command, as -c does after printing the usage text without a file name. The
 * data commands write straight to descriptor 1, so that a failed flush becomes a write_fault
 * status instead of a success.
 */
#include "shell/command_runs.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string_view>

#include "commands/check_command.h"
#include "commands/compress_command.h"
#include "commands/expand_command.h"
#include "files/descriptor_sink.h"
#include "program/interrupt.h"
#include "screen/terminal_check.h"
#include "shell/command_line.h"
#include "shell/completion_script.h"
#include "shell/export_entry.h"
#include "shell/import_entry.h"
#include "shell/main_menu.h"
#include "shell/option_table.h"

namespace ventax::shell::runs {

namespace {

program::ExitStatus print_data(std::string_view text) {
  // A sink of its own on descriptor 1 rather than std::cout, so the result of the flush tells
  // whether all of the text reached standard output.
  files::DescriptorSink out(STDOUT_FILENO);
  out.write_text(text);
  const files::Status flushed = out.flush();
  if (flushed.ok()) return program::ExitStatus::success;
  // A flush stopped by an interrupt is handed to check_interrupt before the write error is
  // reported.
  if (flushed.code() == files::Status::Code::stopped) program::check_interrupt();
  std::cerr << files::cant_write("standard output", flushed) << "\n";
  return program::ExitStatus::write_fault;
}

// The headless import's answers, when --marks was given, or when the names of the fields come
// with the file (--csv --header, JSON Lines).
std::optional<commands::HeadlessImport> headless_import(const RunOptions& options) {
  // A CSV file names its fields only when it has a header row; JSON Lines is counted as naming
  // them whatever the header flag says.
  const bool header = options.import_options.csv && options.import_options.header;
  // With no --marks and no field names in the file, the import gets no headless answers.
  if (!options.import_marks && !header && !options.import_options.json) return std::nullopt;
  // Starts from the answers read on the command line and adds the marks, which stay empty when
  // only the file's field names make the import headless.
  commands::HeadlessImport answers = options.import_answers;
  answers.marks = options.import_marks;
  return answers;
}

}  // namespace

std::optional<program::ProgramExit> menu(App& app) { main_menu(app, app.options.tab_width); }

std::optional<program::ProgramExit> compress_flag(App& app) {
  const RunOptions& options = app.options;
  // With a file name, -c compresses that one catalog and ends the run with its result; without one
  // it prints the usage text and returns nothing, so dispatch goes on to the next command.
  if (options.file_name) {
    return commands::compress_catalog(app.file_system, app.console, *options.file_name,
                                      options.tab_width);
  }
  print_usage(app.console);
  return std::nullopt;
}

std::optional<program::ProgramExit> export_flag(App& app) {
  const RunOptions& options = app.options;
  if (options.file_name) export_catalog(app, *options.file_name, options.export_options);
  print_usage(app.console);
  return std::nullopt;
}

std::optional<program::ProgramExit> import_flag(App& app) {
  const RunOptions& options = app.options;
  if (options.file_name) {
    run_import(app, *options.file_name, headless_import(options), options.import_options);
  }
  print_usage(app.console);
  return std::nullopt;
}

// Every file is compressed in turn, whatever became of the ones before; messages go to standard
// error. Failure when any file failed.
std::optional<program::ProgramExit> compress(App& app) {
  const RunOptions& options = app.options;
  // Messages go to a console over the face's message stream, flushed before the status is returned
  // so that none are still buffered when the run ends.
  program::Console errors(app.face.messages());
  const program::ExitStatus status =
      commands::compress_files(app.file_system, errors, options.names, options.tab_width, app.face);
  errors.flush();
  return program::plain_end(status);
}

std::optional<program::ProgramExit> import(App& app) {
  const RunOptions& options = app.options;
  run_import(app, *options.file_name, headless_import(options), options.import_options);
}

std::optional<program::ProgramExit> export_(App& app) {
  const RunOptions& options = app.options;
  if (options.names.size() > 1) export_catalogs(app, options.names, options.export_options);
  export_catalog(app, *options.file_name, options.export_options);
}

std::optional<program::ProgramExit> expand(App& app) {
  const RunOptions& options = app.options;
  // A display is passed only when the face may open windows; otherwise the pointer is null.
  screen::Display* display = app.face.windows() ? &app.display : nullptr;
  return commands::expand_catalog(app.file_system, app.console, *options.file_name,
                                  options.expand_options, app.face, display, std::cin);
}

// The list of problems is data: a list that could not be written whole is no answer.
std::optional<program::ProgramExit> check(App& app) {
  const RunOptions& options = app.options;
  const program::ExitStatus status =
      commands::check_catalogs(app.file_system, app.console, app.face.messages(), options.names,
                               options.tab_width, options.strict);
  // errno is cleared before the flush so that the error cant_write reports comes from this flush
  // and not from some earlier call.
  errno = 0;
  app.console.flush();
  // The stream's state after the flush decides: a list cut short ends with write_fault even when
  // every catalog passed the check.
  if (!std::cout) {
    std::cerr << files::cant_write("standard output", errno) << "\n";
    return program::plain_end(program::ExitStatus::write_fault);
  }
  return program::plain_end(status);
}

std::optional<program::ProgramExit> help(App&) {
  // The status of the write to standard output becomes the end of the run.
  return program::plain_end(print_data(help_text()));
}

std::optional<program::ProgramExit> version(App&) {
  return program::plain_end(print_data(std::string("ventax ") + VENTAX_VERSION + "\n"));
}

std::optional<program::ProgramExit> completion(App&) {
  return program::plain_end(print_data(bash_completion()));
}

// The menu and the original flags speak in the original manner, with windows asked for
// unconditionally.
commands::Face original_face(const RunOptions&) { return commands::Face::original(true); }

// -e asks for windows only when screens_unavailable reports that the screens can be drawn.
commands::Face export_flag_face(const RunOptions&) {
  return commands::Face::original(!screen::screens_unavailable());
}

commands::Face long_catalog_face(const RunOptions& options) {
  return commands::Face::script(long_form_windows(), options.quiet);
}

commands::Face import_face(const RunOptions& options) {
  // The screens are shown only when --marks is absent, since the marks answer what the screens
  // would ask.
  return commands::Face::script(!options.import_marks.has_value(), options.quiet);
}

// No windows: --compress writes its messages through the console it builds in compress().
commands::Face compress_face(const RunOptions& options) {
  return commands::Face::script(false, options.quiet);
}

commands::Face data_face(const RunOptions& options) {
  return commands::Face::script(false, options.quiet, commands::ConsoleUse::data);
}

// isatty gives 1 only for a terminal, so standard input from a pipe or a file turns the windows
// off.
bool long_form_windows() { return !screen::screens_unavailable() && ::isatty(STDIN_FILENO) != 0; }

}  // namespace ventax::shell::runs
