// Reading the command line: flags with '-' or '/', the file-name argument and the tab width.
// Settings flags take effect at once (message, then the settings file is written).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/import_command.h"
#include "shell/app.h"

namespace ventax::shell {

struct CommandLine {
  std::optional<std::string> file_name;  // the last argument that is not a flag
  int tab_width = 0;                     // 0: the default of 8
  // The long options of a headless import: --marks=LIST, --title=TEXT, --password=TEXT,
  // --compress. The import runs headless when --marks was given.
  std::optional<std::string> import_marks;
  commands::HeadlessImport import_answers;
};

// The headless import's answers, when --marks was given.
std::optional<commands::HeadlessImport> headless_import(const CommandLine& command_line);

// A command line the program can't follow (an unknown long option); start-up prints it on
// standard error with a pointer to --help and ends with status 1.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The tab width a -t flag gives: 1 to 255, or 0 (the default of 8) for anything else.
int tab_width_of(const std::string& argument);

// True when the argument is a flag: it starts with '-', or with '/' when it is not a path
// (no further '/' and no file or directory of that name), so that absolute paths stay names.
bool is_flag(const std::string& argument);

// Reads the arguments (without the program's name) into app.options and the returned command
// line, applying settings flags as they come. Arguments starting with "--" are long options,
// which the flag table never sees: the headless import's --marks=, --title=, --password= and
// --compress; any other one throws UsageError, as does a settings flag with a missing or
// out-of-range value (before any flag is applied).
CommandLine read_arguments(App& app, const std::vector<std::string>& arguments);

// Prints the usage text of -h and -?.
void print_usage(program::Console& console);

// Runs what the arguments asked for, in order: end after settings flags, compress, export,
// import, else the main menu. Never returns: every road ends the program.
[[noreturn]] void dispatch(App& app, const CommandLine& command_line);

}  // namespace ventax::shell
