// What each command of the option table runs, and the face it speaks in: the thin step from the
// run's state (App, RunOptions) to the command in commands/. The table (shell/option_table.cpp)
// names these functions; dispatch calls them in the table's order.
#pragma once

#include <optional>

#include "commands/face.h"
#include "program/program_exit.h"
#include "shell/app.h"

namespace ventax::shell::runs {

// Each returns the command's end, or nothing when the command line goes on to its next command
// (-c, -e and -i without a file name print the usage text and go on). Several still end the
// program from inside the command (program::ProgramExit).
std::optional<program::ProgramExit> menu(App& app);
std::optional<program::ProgramExit> compress_flag(App& app);
std::optional<program::ProgramExit> export_flag(App& app);
std::optional<program::ProgramExit> import_flag(App& app);
std::optional<program::ProgramExit> compress(App& app);
std::optional<program::ProgramExit> import(App& app);
std::optional<program::ProgramExit> export_(App& app);
std::optional<program::ProgramExit> expand(App& app);
std::optional<program::ProgramExit> check(App& app);
// --help, --version and --completion=bash: their text is data, on standard output, and a write
// that fails there (a full disk, a closed pipe) is no success.
std::optional<program::ProgramExit> help(App& app);
std::optional<program::ProgramExit> version(App& app);
std::optional<program::ProgramExit> completion(App& app);

// The faces. The original flags and the menu speak as the original did; -e opens its windows
// only where the screens can be drawn.
commands::Face original_face(const RunOptions& options);
commands::Face export_flag_face(const RunOptions& options);
// The long forms speak as scripts. --export and --expand may ask in a window (long_form_windows);
// --import shows its screens unless --marks answers them; --compress speaks through a console
// of its own, so the run's console carries only an error exit's message; the console of --check,
// --help, --version and --completion holds their data, on standard output.
commands::Face long_catalog_face(const RunOptions& options);
commands::Face import_face(const RunOptions& options);
commands::Face compress_face(const RunOptions& options);
commands::Face data_face(const RunOptions& options);

// Whether a long-option command (--export, --expand) may ask in a window: only when the
// screens can be drawn and standard input is the terminal. A password piped to a script's
// command is the answer, even when the script runs in a terminal.
bool long_form_windows();

}  // namespace ventax::shell::runs
