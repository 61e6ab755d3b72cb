#include "shell/standalone_options.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <string_view>

#include "commands/check_command.h"
#include "commands/compress_command.h"
#include "commands/expand_command.h"
#include "files/descriptor_sink.h"
#include "screen/terminal_check.h"
#include "shell/command_line.h"
#include "text/text.h"

namespace ventax::shell {

namespace {

// One line per flag and long option, in groups.
constexpr const char* help_text =
    "Usage: ventax [-flag(s)] [filename]\n"
    "       ventax --compress FILE... | --import FILE | --export NAME | --expand NAME\n"
    "       ventax --check FILE... | --help | --version\n"
    "\nCommands (flags may be upper or lower case and start with - or /):\n"
    "  -c FILE          compress a catalog text or order form, enter it in the menu\n"
    "  -e NAME          export the compressed catalog NAME.vx to a delimited file\n"
    "  -i FILE          import a delimited file into a catalog text\n"
    "  -t#              spaces in a tab when compressing (default 8)\n"
    "  -h, -?           print the original help text\n"
    "  (none)           the full-screen menu\n"
    "\nExport layout:\n"
    "  -o               no quotation marks on order numbers\n"
    "  -p               no quotation marks on prices\n"
    "  -q               empty fields as nothing between the commas\n"
    "  -a               all description lines in one field\n"
    "\nSettings (each writes VENTREL.INI and ends):\n"
    "  -sa, -so         tax all states, or one state\n"
    "  -mb, -mo         tax merchandise and S&H, or merchandise only\n"
    "  -nu, -ne         US, or European/Canadian style addresses\n"
    "  -*aN, -*sC       currency character by its code N, or the character C\n"
    "  -df              pick the date format\n"
    "  -dsC             date separator C\n"
    "  -h+, -h-         help bar on, or off\n"
    "  -hb              enter the help bar's text\n"
    "\nLong options (status 0 on success, messages on standard error):\n"
    "  --compress FILE...   compress each file in turn; status 1 if any failed\n"
    "  --import FILE        import as -i does, with the options below\n"
    "  --marks=LIST         import without a window: the marks of fields 1, 2, 3 ...\n"
    "                       (N, D, P, 1-12, X or empty) separated by commas\n"
    "  --title=TEXT         the imported catalog's title (30 characters, no '|')\n"
    "  --password=TEXT      the imported catalog's password (20 characters)\n"
    "  --compress           with -i or --import: compress the text written\n"
    "  --csv                import or export the standard CSV form\n"
    "  --header             with --csv: the import's first row holds the names\n"
    "  --no-header          with --csv: the export writes no header row\n"
    "  --encoding=NAME      encoding of the delimited file, or of --expand's text\n"
    "  --delimiter=C        the delimited file's field delimiter\n"
    "  --wrap               with --csv: wrap long descriptions onto later lines\n"
    "  --strict             refuse what would otherwise be reported and dropped\n"
    "  --export NAME        export NAME.vx as -e does, with the layout flags\n"
    "  --expand NAME        write the text of NAME.vx on standard output\n"
    "  --output=FILE        with --export, --expand: write to FILE (- for stdout)\n"
    "  --check FILE...      list every problem of catalog texts\n"
    "  --quiet              no progress and no notes\n"
    "  --no-mouse           the screens take no mouse input\n"
    "  --help               print this text and end\n"
    "  --version            print the version and end\n"
    "\nThe manual page (man ventax) tells the whole story.\n";

// --help and --version: their text is data, on standard output, and a write that fails there
// (a full disk, a closed pipe) is no success.
program::ExitStatus print_data(std::string_view text) {
  files::DescriptorSink out(STDOUT_FILENO);
  out.write_text(text);
  if (out.flush()) return program::ExitStatus::success;
  std::cerr << files::cant_write("standard output", out.error()) << "\n";
  return program::ExitStatus::write_fault;
}

bool has_argument(const std::vector<std::string>& arguments, std::string_view wanted) {
  return std::find(arguments.begin(), arguments.end(), wanted) != arguments.end();
}

// An option every command takes: --no-mouse, which start-up has already heeded.
bool taken_by_all(std::string_view argument) { return argument == "--no-mouse"; }

// --check FILE... [-tN]: the files are every argument that is no flag.
program::ExitStatus run_check(App& app, const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  int tab_width = 0;
  for (const std::string& argument : arguments) {
    if (argument.starts_with("--")) {
      if (argument != "--check" && !taken_by_all(argument)) throw unknown_option(argument);
    } else if (!is_flag(app.file_system, argument)) {
      files.push_back(argument);
    } else if (argument.size() > 1 && text::to_lower_ascii(argument[1]) == 't') {
      tab_width = tab_width_of(argument);
    }
  }
  if (files.empty()) throw UsageError("--check needs the names of catalog texts");
  const program::ExitStatus status =
      commands::check_catalogs(app.file_system, app.console, std::cerr, files, tab_width);
  // The list of problems is data: a list that could not be written whole is no answer.
  errno = 0;
  app.console.flush();
  if (!std::cout) {
    std::cerr << files::cant_write("standard output", errno) << "\n";
    return program::ExitStatus::write_fault;
  }
  return status;
}

// True when the command line imports (-i or --import): --compress is then the import's answer.
bool imports(files::FileSystem& file_system, const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
    return argument == "--import" || argument.starts_with("--import=") ||
           (!argument.starts_with("--") && is_flag(file_system, argument) && argument.size() > 1 &&
            text::to_lower_ascii(argument[1]) == 'i');
  });
}

// --compress FILE... [-tN] [--quiet]: every file is compressed in turn, whatever became of the
// ones before; messages go to standard error. Failure when any file failed.
program::ExitStatus run_compress(App& app, const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  int tab_width = 0;
  bool quiet = false;
  for (const std::string& argument : arguments) {
    if (argument == "--quiet") {
      quiet = true;
    } else if (argument.starts_with("--")) {
      if (argument != "--compress" && !taken_by_all(argument)) throw unknown_option(argument);
    } else if (!is_flag(app.file_system, argument)) {
      files.push_back(argument);
    } else if (argument.size() > 1 && text::to_lower_ascii(argument[1]) == 't') {
      tab_width = tab_width_of(argument);
    }
  }
  if (files.empty()) throw UsageError("--compress needs the names of catalog texts");
  program::Console errors(std::cerr);
  const program::ExitStatus status = commands::compress_files(
      app.file_system, errors, files, tab_width, {.script = true, .quiet = quiet});
  errors.flush();
  return status;
}

// --expand NAME [--output=FILE] [--encoding=NAME] [--quiet]: the name is the last argument
// that is no flag.
[[noreturn]] void run_expand(App& app, const std::vector<std::string>& arguments) {
  std::optional<std::string> name;
  commands::ExpandOptions options;
  for (const std::string& argument : arguments) {
    if (argument.starts_with("--output=")) {
      options.output = output_option(std::string_view(argument).substr(9));
    } else if (argument.starts_with("--encoding=")) {
      options.encoding = encoding_option(std::string_view(argument).substr(11));
    } else if (argument == "--quiet") {
      options.quiet = true;
    } else if (argument.starts_with("--")) {
      if (argument != "--expand" && !taken_by_all(argument)) throw unknown_option(argument);
    } else if (!is_flag(app.file_system, argument)) {
      name = argument;
    }
  }
  if (!name) throw UsageError("--expand needs the name of a compressed catalog");
  screen::Display* display = long_form_windows() ? &app.display : nullptr;
  commands::expand_catalog(app.file_system, app.console, *name, options, display, std::cin);
}

}  // namespace

std::optional<program::ExitStatus> answer_standalone_option(
    App& app, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help") return print_data(help_text);
    if (argument == "--version") return print_data(std::string("ventax ") + VENTAX_VERSION + "\n");
  }
  if (has_argument(arguments, "--check")) return run_check(app, arguments);
  if (has_argument(arguments, "--compress") && !imports(app.file_system, arguments)) {
    return run_compress(app, arguments);
  }
  if (has_argument(arguments, "--expand")) run_expand(app, arguments);
  return std::nullopt;
}

}  // namespace ventax::shell
