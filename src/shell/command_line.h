// Reading the command line: one pass over the arguments with the option table, into the one
// RunOptions; the settings flags are applied later, in their order, once the settings file is
// read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "shell/app.h"
#include "shell/run_options.h"

namespace ventax::shell {

// The command line read: the options, or why the program can't follow it (start-up says it on
// standard error with a pointer to --help and ends with status 1).
struct CommandLine {
  RunOptions options;
  std::optional<std::string> usage_error;
};

// Reads the arguments (without the program's name). --help, --version and --completion are
// answered whatever else the line holds. Otherwise a long option the table lacks, an option the
// command does not take, a value an option can't take, a long command without its names or with
// a second name where it takes one, or a settings flag with a missing or out-of-range value is a
// usage error; nothing is applied yet. `file_system` serves the '/' rule of is_flag alone.
CommandLine read_command_line(files::FileSystem& file_system,
                              const std::vector<std::string>& arguments);

// The tab width a -t flag gives: 1 to 255, or 0 (the default of 8) for anything else.
int tab_width_of(std::string_view argument);

// True when the argument is an original flag: it starts with '-', or with '/' when it is not a
// path. A '/' argument with a further '/' is a path; one without is a path only when the file
// system has something of that name (/data, /srv), which only the file system can tell.
bool is_flag(files::FileSystem& file_system, std::string_view argument);

// Applies the settings flags and -h in the order given: each changes the settings record,
// writes the settings file and only then says its message.
void apply_ordered_flags(App& app);

// The first command of the line in the table's order: the face the run starts in is its face,
// and it says whether the settings file is read first.
const OptionEntry& first_command(const RunOptions& options);

// Prints the usage text of -h and -?.
void print_usage(program::Console& console);

// Runs what the command line asked for: nothing after settings flags that took effect or -h;
// else the commands of the line in the table's order, each in its face, until one ends the run
// (-c, -e and -i without a file name go on to the next, and the menu comes last). Returns the
// end of the run; many commands still end it from inside (program::ProgramExit).
program::ProgramExit dispatch(App& app);

}  // namespace ventax::shell
