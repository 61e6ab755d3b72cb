#include "shell/standalone_options.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include "commands/check_command.h"
#include "commands/expand_command.h"
#include "screen/terminal_check.h"
#include "shell/command_line.h"
#include "text/text.h"

namespace ventax::shell {

namespace {

bool has_argument(const std::vector<std::string>& arguments, std::string_view wanted) {
  return std::find(arguments.begin(), arguments.end(), wanted) != arguments.end();
}

// --check FILE... [-tN]: the files are every argument that is no flag.
program::ExitStatus run_check(App& app, const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  int tab_width = 0;
  for (const std::string& argument : arguments) {
    if (argument.starts_with("--")) {
      if (argument != "--check") throw UsageError("unrecognized option '" + argument + "'");
    } else if (!is_flag(app.file_system, argument)) {
      files.push_back(argument);
    } else if (argument.size() > 1 && text::to_lower_ascii(argument[1]) == 't') {
      tab_width = tab_width_of(argument);
    }
  }
  if (files.empty()) throw UsageError("--check needs the names of catalog texts");
  return commands::check_catalogs(app.file_system, app.console, std::cerr, files, tab_width);
}

// --expand NAME [--output=FILE]: the name is the last argument that is no flag.
[[noreturn]] void run_expand(App& app, const std::vector<std::string>& arguments) {
  std::optional<std::string> name;
  std::optional<std::string> output;
  for (const std::string& argument : arguments) {
    if (argument.starts_with("--output=")) {
      output = argument.substr(9);
    } else if (argument.starts_with("--")) {
      if (argument != "--expand") throw UsageError("unrecognized option '" + argument + "'");
    } else if (!is_flag(app.file_system, argument)) {
      name = argument;
    }
  }
  if (!name) throw UsageError("--expand needs the name of a compressed catalog");
  if (output && output->empty()) throw UsageError("--output needs a file name");
  screen::Display* display = screen::screens_unavailable() ? nullptr : &app.display;
  commands::expand_catalog(app.file_system, app.console, *name, output, display, std::cin);
}

}  // namespace

std::optional<program::ExitStatus> answer_standalone_option(
    App& app, const std::vector<std::string>& arguments) {
  program::Console& console = app.console;
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      print_usage(console);
      console << "\nLong options:\n"
                 "  --check FILE...       list every problem of catalog texts\n"
                 "                        (FILE:LINE:COLUMN: message); -t sets the tab width\n"
                 "  --expand NAME         write the text of NAME.vx on standard output\n"
                 "  --output=FILE         with --expand: write it to FILE instead\n"
                 "  -i FILE --marks=LIST [--title=TEXT] [--password=TEXT] [--compress]\n"
                 "                        import without a window: LIST holds the marks of\n"
                 "                        fields 1, 2, 3 ... (N, D, P, 1-12, X or empty)\n"
                 "                        separated by commas\n"
                 "  --help                print this text and end\n"
                 "  --version             print the version and end\n"
                 "\nThe manual page (man ventax) tells the whole story.\n";
      return program::ExitStatus::success;
    }
    if (argument == "--version") {
      console << "ventax " << VENTAX_VERSION << "\n";
      return program::ExitStatus::success;
    }
  }
  if (has_argument(arguments, "--check")) return run_check(app, arguments);
  if (has_argument(arguments, "--expand")) run_expand(app, arguments);
  return std::nullopt;
}

}  // namespace ventax::shell
