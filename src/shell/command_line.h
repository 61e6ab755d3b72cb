// Reading the command line: one pass over the arguments with the option table, into the one
// RunOptions; the settings flags are applied later, in their order, once the settings file is
// read.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commands/face.h"
#include "files/file_system.h"
#include "shell/app.h"
#include "shell/run_options.h"

namespace ventax::shell {

// A command line the program can't follow; start-up prints it on standard error with a pointer
// to --help and ends with status 1.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the arguments (without the program's name). --help and --version are answered whatever
// else the line holds. Otherwise a long option the table lacks, an option the command does not
// take, a value an option can't take, or a settings flag with a missing or out-of-range value
// throws UsageError; nothing is applied yet. `file_system` serves the '/' rule of is_flag alone.
RunOptions read_command_line(files::FileSystem& file_system,
                             const std::vector<std::string>& arguments);

// The headless import's answers, when --marks was given.
std::optional<commands::HeadlessImport> headless_import(const RunOptions& options);

// The values of --delimiter= (one character, or "tab"), --encoding=, --output= (not empty) and
// --price=; anything else throws UsageError.
char delimiter_named(std::string_view value);
text::Encoding encoding_option(std::string_view value);
std::string output_option(std::string_view value);
// --price=text (false) or --price=number (true).
bool price_option(std::string_view value);

// The tab width a -t flag gives: 1 to 255, or 0 (the default of 8) for anything else.
int tab_width_of(std::string_view argument);

// True when the argument is an original flag: it starts with '-', or with '/' when it is not a
// path. A '/' argument with a further '/' is a path; one without is a path only when the file
// system has something of that name (/data, /srv), which only the file system can tell.
bool is_flag(files::FileSystem& file_system, std::string_view argument);

// Applies the settings flags and -h in the order given: each changes the settings record,
// writes the settings file and only then says its message.
void apply_ordered_flags(App& app);

// The face of the run the options ask for, the one place that decides where its messages and
// its console go: the long commands speak as scripts, the original flags and the menu as the
// original did. Only where it matters (-e, --export, --expand) does
// this ask whether the screens can be drawn.
commands::Face face_of(const RunOptions& options);

// Whether a long-option command (--export, --expand) may ask in a window: only when the
// screens can be drawn and standard input is the terminal. A password piped to a script's
// command is the answer, even when the script runs in a terminal.
bool long_form_windows();

// Prints the usage text of -h and -?.
void print_usage(program::Console& console);

// Runs what the command line asked for, in order: end after settings flags, import, compress,
// export, import, else the main menu. Never returns: every road ends the program.
[[noreturn]] void dispatch(App& app);

}  // namespace ventax::shell
