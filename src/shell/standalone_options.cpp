#include "shell/standalone_options.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string_view>

#include "commands/check_command.h"
#include "commands/compress_command.h"
#include "commands/expand_command.h"
#include "files/descriptor_sink.h"
#include "screen/terminal_check.h"
#include "shell/command_line.h"

namespace ventax::shell {

namespace {

// --help and --version: their text is data, on standard output, and a write that fails there
// (a full disk, a closed pipe) is no success.
program::ExitStatus print_data(std::string_view text) {
  files::DescriptorSink out(STDOUT_FILENO);
  out.write_text(text);
  const files::Status flushed = out.flush();
  if (flushed.ok()) return program::ExitStatus::success;
  std::cerr << files::cant_write("standard output", flushed) << "\n";
  return program::ExitStatus::write_fault;
}

// --check FILE... [-tN] [--strict]
program::ExitStatus run_check(App& app) {
  const RunOptions& options = app.options;
  if (options.names.empty()) throw UsageError("--check needs the names of catalog texts");
  const program::ExitStatus status =
      commands::check_catalogs(app.file_system, app.console, app.face.messages(), options.names,
                               options.tab_width, options.strict);
  // The list of problems is data: a list that could not be written whole is no answer.
  errno = 0;
  app.console.flush();
  if (!std::cout) {
    std::cerr << files::cant_write("standard output", errno) << "\n";
    return program::ExitStatus::write_fault;
  }
  return status;
}

// --compress FILE... [-tN] [--quiet]: every file is compressed in turn, whatever became of the
// ones before; messages go to standard error. Failure when any file failed.
program::ExitStatus run_compress(App& app) {
  const RunOptions& options = app.options;
  if (options.names.empty()) throw UsageError("--compress needs the names of catalog texts");
  program::Console errors(app.face.messages());
  const program::ExitStatus status =
      commands::compress_files(app.file_system, errors, options.names, options.tab_width, app.face);
  errors.flush();
  return status;
}

// --expand NAME [--output=FILE] [--encoding=NAME] [--quiet]: the name is the last one given.
[[noreturn]] void run_expand(App& app) {
  const RunOptions& options = app.options;
  if (!options.file_name) throw UsageError("--expand needs the name of a compressed catalog");
  screen::Display* display = app.face.windows() ? &app.display : nullptr;
  program::end_with(commands::expand_catalog(app.file_system, app.console, *options.file_name,
                                             options.expand_options, app.face, display, std::cin));
}

}  // namespace

std::optional<program::ExitStatus> answer_standalone_option(App& app) {
  const RunOptions& options = app.options;
  if (options.answer == OptionId::help) return print_data(help_text());
  if (options.answer == OptionId::version) {
    return print_data(std::string("ventax ") + VENTAX_VERSION + "\n");
  }
  if (options.long_command == Command::check) return run_check(app);
  if (options.long_command == Command::compress) return run_compress(app);
  if (options.long_command == Command::expand) run_expand(app);
  return std::nullopt;
}

}  // namespace ventax::shell
