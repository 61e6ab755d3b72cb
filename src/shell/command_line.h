// Reading the command line: flags with '-' or '/', the file-name argument and the tab width.
// Settings flags take effect at once (message, then the settings file is written).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commands/export_command.h"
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
  // --import FILE (or --import=FILE): the import's script form, its messages on standard error.
  bool import_script = false;
  bool quiet = false;  // --quiet: no progress and no notes
  // --export and the export's long options: --csv, --no-header, --delimiter=, --encoding=,
  // --output=, --quiet (the layout switches come from the run options).
  commands::ExportOptions export_options;
  // How the import reads its file: --csv, --header, --delimiter=, --encoding=, --wrap, --strict.
  commands::ImportOptions import_options;
  // The names of the long options given (without their values), to refuse those that would do
  // nothing for the command that runs.
  std::vector<std::string> long_options;
};

// True when the command line asks for a script form whose messages all go to standard error
// (--import), so that start-up gives the run a console there.
bool messages_on_standard_error(const std::vector<std::string>& arguments);

// The headless import's answers, when --marks was given.
std::optional<commands::HeadlessImport> headless_import(const CommandLine& command_line);

// A command line the program can't follow (an unknown long option); start-up prints it on
// standard error with a pointer to --help and ends with status 1.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The refusal of a long option the program does not know, or of one that takes a value given
// without it ("--output").
UsageError unknown_option(std::string_view argument);

// Refuses, before anything runs or is said, a long option of the export or the import that is
// unknown or has a value it can't take; the commands' own checks come later.
void check_long_options(const std::vector<std::string>& arguments);

// The values of --delimiter= (one character, or "tab"), --encoding= and --output= (not empty);
// anything else throws UsageError.
char delimiter_named(std::string_view value);
text::Encoding encoding_option(std::string_view value);
std::string output_option(std::string_view value);

// The tab width a -t flag gives: 1 to 255, or 0 (the default of 8) for anything else.
int tab_width_of(const std::string& argument);

// True when the argument is a flag: it starts with '-', or with '/' when it is not a path
// (no further '/' and nothing of that name the file system can look at), so that absolute
// paths stay names.
bool is_flag(files::FileSystem& file_system, const std::string& argument);

// Reads the arguments (without the program's name) into app.options and the returned command
// line, applying settings flags as they come. Arguments starting with "--" are long options,
// which the flag table never sees: --import, --quiet and the headless import's --marks=,
// --title=, --password= and --compress; the export's and the import's options (--csv,
// --delimiter= and --encoding= serve both); any other one throws UsageError, as does a settings
// flag with a missing or out-of-range value (before any flag is applied).
CommandLine read_arguments(App& app, const std::vector<std::string>& arguments);

// Whether a long-option command (--export, --expand) may ask in a window: only when the
// screens can be drawn and standard input is the terminal. A password piped to a script's
// command is the answer, even when the script runs in a terminal.
bool long_form_windows();

// Prints the usage text of -h and -?.
void print_usage(program::Console& console);

// Runs what the arguments asked for, in order: end after settings flags, compress, export,
// import, else the main menu. Never returns: every road ends the program.
[[noreturn]] void dispatch(App& app, const CommandLine& command_line);

}  // namespace ventax::shell
