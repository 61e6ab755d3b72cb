#include "shell/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string_view>

#include "commands/compress_command.h"
#include "files/directory_lock.h"
#include "program/locale.h"
#include "program/program_exit.h"
#include "screen/display.h"
#include "screen/terminal_check.h"
#include "shell/date_format_list.h"
#include "shell/export_entry.h"
#include "shell/help_bar.h"
#include "shell/import_entry.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "text/cp437.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ventax::shell {

namespace {

constexpr int largest_tab_width = 255;

// The argument's character at `index`, or NUL past its end.
char at(const std::string& argument, std::size_t index) {
  return index < argument.size() ? argument[index] : '\0';
}

// A character taken by -ds and -*s: a signed byte widened to 16 bits.
std::int16_t signed_byte(char c) { return static_cast<std::int16_t>(static_cast<signed char>(c)); }

// The character a flag gives from `index` on: in a UTF-8 locale a UTF-8 character is taken as
// its code page 437 byte ('?' when the code page has none); any other byte is taken as it is.
char flag_character(const std::string& argument, std::size_t index) {
  if (index >= argument.size()) return '\0';
  if (program::utf8_locale()) {
    if (auto decoded = text::decode_utf8(std::string_view(argument).substr(index));
        decoded && decoded->length > 1) {
      return text::cp437_or_question(decoded->character);
    }
  }
  return argument[index];
}

// A stored character in a console line: its UTF-8 form when standard output is a terminal in
// a UTF-8 locale, else the byte itself.
std::string shown_character(std::uint8_t byte) {
  if (!program::utf8_locale() || ::isatty(STDOUT_FILENO) == 0) {
    return std::string(1, static_cast<char>(byte));
  }
  std::string shown;
  text::append_utf8(shown, text::cp437_to_unicode(byte));
  return shown;
}

void settings_flag(App& app, const char* message) {
  // Locked before the message, so that a run that can't have the lock says nothing else.
  files::DirectoryLock lock;
  if (!lock.acquire_for(settings_file_name, app.console))
    program::error_exit(program::ExitStatus::settings_file);
  if (message != nullptr) app.console << message;
  if (store_settings(app)) {
    app.console << "Created " << settings_file_name << " in the current directory.\n";
  }
}

// A settings flag whose third letter picks one of two values of a word: -sa/-so, -nu/-ne,
// -mb/-mo. Any other third letter changes nothing, but the file is written all the same.
struct ChoiceFlag {
  char letter;
  Setting field;
  struct Choice {
    char third;
    std::int16_t value;
    const char* message;
  } choices[2];
};

constexpr ChoiceFlag choice_flags[] = {
    {'s',
     Setting::tax_all_states,
     {{'a', 1, "Set to tax ALL states\n"}, {'o', 0, "Set to tax ONE state\n"}}},
    {'n',
     Setting::address_style,
     {{'u', 1, "Set for US Style Address\n"},
      {'e', 2, "Set for European/Canadian Style Address\n"}}},
    {'m',
     Setting::tax_shipping,
     {{'b', 1, "Set to tax Merchandise AND S&H.\n"}, {'o', 0, "Set to tax Merchandise ONLY.\n"}}},
};

void choice_flag(App& app, const ChoiceFlag& flag, char third) {
  const char* message = nullptr;
  for (const ChoiceFlag::Choice& choice : flag.choices) {
    if (third != choice.third) continue;
    app.settings.set(flag.field, choice.value);
    app.options.quit_after_flags = 1;
    message = choice.message;
  }
  settings_flag(app, message);
}

// A settings flag whose value is missing or can't be a character (`-ds` or `-*s` with nothing
// after them, `-*a` without a code from 1 to 255) is refused before any flag changes anything.
void check_flag_value(const std::string& argument) {
  const char letter = text::to_lower_ascii(at(argument, 1));
  const char third = text::to_lower_ascii(at(argument, 2));
  if ((letter == 'd' || letter == '*') && third == 's' && argument.size() < 4) {
    throw UsageError("'" + argument + "' needs a character after it");
  }
  if (letter == '*' && third == 'a') {
    const std::string_view code = std::string_view(argument).substr(3);
    const std::size_t digit = code.find_first_not_of(" \t+");
    const int value = text::leading_integer(code);
    if (digit == std::string_view::npos || code[digit] < '0' || code[digit] > '9' || value < 1 ||
        value > 255) {
      throw UsageError("'" + argument + "' needs a character code from 1 to 255");
    }
  }
}

void read_flag(App& app, CommandLine& line, const std::string& argument) {
  RunOptions& options = app.options;
  SettingsRecord& settings = app.settings;
  const char third = text::to_lower_ascii(at(argument, 2));
  switch (text::to_lower_ascii(at(argument, 1))) {
    case 'c': options.do_compress = 1; break;
    case 'e': options.do_export = 1; break;
    case 'i': options.do_import = 1; break;
    case 'o': options.bare_order_numbers = 1; break;
    case 'p': options.bare_prices = 1; break;
    case 'q': options.bare_empty_fields = 1; break;
    case 'a': options.one_description_field = 1; break;
    case 'd':
      if (third == 'f') {
        date_format_list(app);
      } else if (third == 's') {
        settings.set(Setting::date_separator, signed_byte(flag_character(argument, 3)));
      } else {
        break;
      }
      options.quit_after_flags = 1;
      settings_flag(app, nullptr);
      break;
    case '*': {
      std::string message;
      if (third == 'a' || third == 's') {
        std::string_view after_flag = std::string_view(argument).substr(3);
        std::int16_t code = third == 'a'
                                ? static_cast<std::int16_t>(text::leading_integer(after_flag))
                                : signed_byte(flag_character(argument, 3));
        settings.set(Setting::currency_char, code);
        message = "Currency Character is: " + shown_character(code & 0xFF) + "\n";
        options.quit_after_flags = 1;
      }
      settings_flag(app, message.empty() ? nullptr : message.c_str());
      break;
    }
    case 's':
    case 'n':
    case 'm':
      for (const ChoiceFlag& flag : choice_flags) {
        if (flag.letter == text::to_lower_ascii(at(argument, 1))) choice_flag(app, flag, third);
      }
      break;
    case 't': line.tab_width = tab_width_of(argument); break;
    case 'h':
    case '?':
      options.quit_after_flags = 1;
      if (at(argument, 2) == '+' || at(argument, 2) == '-') {
        settings.set(Setting::help_bar_on, at(argument, 2) == '+' ? 1 : 0);
        settings_flag(app, at(argument, 2) == '+' ? "Help Bar On.\n" : "Help Bar Off.\n");
      } else if (third == 'b') {
        enter_help_bar_text(app);
        settings_flag(app, "Help Bar Set.\n");
      } else {
        print_usage(app.console);
      }
      break;
    default: break;
  }
}

// --export and the options of the export and of --expand; false for any other argument.
bool read_export_option(commands::ExportOptions& options, std::string_view argument) {
  if (argument == "--export") {
    options.long_option = true;
  } else if (argument == "--csv") {
    options.standard = true;
  } else if (argument == "--json") {
    options.json = true;
  } else if (argument == "--no-header") {
    options.standard_options.header = false;
  } else if (argument.starts_with("--delimiter=")) {
    options.standard_options.delimiter = delimiter_named(argument.substr(12));
  } else if (argument.starts_with("--encoding=")) {
    options.standard_options.encoding = encoding_option(argument.substr(11));
  } else if (argument.starts_with("--output=")) {
    options.output = output_option(argument.substr(9));
  } else {
    return false;
  }
  return true;
}

// The import's reading options: --csv, --header, --delimiter=C|tab, --encoding=NAME, --wrap,
// --strict. False for any other option.
bool read_import_option(commands::ImportOptions& options, std::string_view argument) {
  if (argument == "--csv") {
    options.csv = true;
  } else if (argument == "--json") {
    options.json = true;
  } else if (argument == "--header") {
    options.header = true;
  } else if (argument == "--wrap") {
    options.wrap = true;
  } else if (argument == "--strict") {
    options.strict = true;
  } else if (argument.starts_with("--delimiter=")) {
    options.delimiter = delimiter_named(argument.substr(12));
  } else if (argument.starts_with("--encoding=")) {
    options.encoding = encoding_option(argument.substr(11));
  } else {
    return false;
  }
  return true;
}

// The options of the export and of the import; those both take (--csv, --delimiter=,
// --encoding=) reach both. False for any other argument.
bool read_reading_option(CommandLine& line, std::string_view argument) {
  const bool for_import = read_import_option(line.import_options, argument);
  const bool for_export = read_export_option(line.export_options, argument);
  return for_import || for_export;
}

// The long options of the headless import; any other one is refused.
void read_long_option(CommandLine& line, std::string_view argument) {
  auto value_of = [&](std::string_view option) -> std::optional<std::string> {
    if (!argument.starts_with(option)) return std::nullopt;
    return std::string(argument.substr(option.size()));
  };
  if (auto marks = value_of("--marks=")) {
    line.import_marks = *marks;
  } else if (auto title = value_of("--title=")) {
    line.import_answers.title = *title;
  } else if (auto password = value_of("--password=")) {
    line.import_answers.password = *password;
  } else if (argument == "--compress") {
    line.import_answers.compress = true;
  } else if (argument == "--import") {
    line.import_script = true;
  } else if (auto file = value_of("--import=")) {
    line.import_script = true;
    line.file_name = *file;
  } else if (argument == "--quiet") {
    line.quiet = true;
    line.export_options.quiet = true;
  } else if (argument == "--no-mouse") {
    // Taken by start-up before the terminal can start.
  } else if (read_reading_option(line, argument)) {
  } else {
    throw unknown_option(argument);
  }
}

// Options that shape only the standard form are refused without --csv: ignored, they would
// leave a file in a form other than the one asked for (a classic import reading ';' as part of a
// field, an export in code page 437 when UTF-8 was named).
void refuse_without_csv(const CommandLine& line, bool csv,
                        std::initializer_list<std::string_view> csv_only) {
  if (csv) return;
  for (const std::string& given : line.long_options) {
    if (std::ranges::find(csv_only, given) != csv_only.end()) {
      throw UsageError(given + " needs --csv");
    }
  }
}

void check_export_options(const CommandLine& line) {
  if (line.export_options.json && line.export_options.standard)
    throw UsageError("--json and --csv can't be given together");
  refuse_without_csv(line, line.export_options.standard,
                     {"--no-header", "--delimiter", "--encoding"});
}

void check_import_options(const CommandLine& line) {
  if (line.import_options.json && line.import_options.csv)
    throw UsageError("--json and --csv can't be given together");
  if (line.import_options.json && line.import_marks)
    throw UsageError("--json takes no --marks: its fields are named");
  if (line.import_options.json && line.import_options.encoding)
    throw UsageError("--json is UTF-8: it takes no --encoding");
  refuse_without_csv(line, line.import_options.csv, {"--header", "--delimiter", "--wrap"});
}

}  // namespace

UsageError unknown_option(std::string_view argument) {
  static constexpr std::string_view with_values[] = {"--marks",     "--title",    "--password",
                                                     "--delimiter", "--encoding", "--output"};
  if (std::ranges::find(with_values, argument) != std::end(with_values)) {
    return UsageError("option '" + std::string(argument) + "' requires an argument");
  }
  return UsageError("unrecognized option '" + std::string(argument) + "'");
}

void check_long_options(const std::vector<std::string>& arguments) {
  CommandLine scratch;
  for (const std::string& argument : arguments) {
    if (argument.starts_with("--")) read_long_option(scratch, argument);
  }
}

char delimiter_named(std::string_view value) {
  if (value == "tab") return '\t';
  if (value.size() != 1 || value == "\"" || value == "\r" || value == "\n" || value == " ") {
    throw UsageError("--delimiter takes one character or 'tab', not '" + std::string(value) + "'");
  }
  return value[0];
}

text::Encoding encoding_option(std::string_view value) {
  if (auto encoding = text::encoding_named(value)) return *encoding;
  throw UsageError("unknown encoding '" + std::string(value) +
                   "' (utf-8, cp437, latin1 or windows-1252)");
}

std::string output_option(std::string_view value) {
  if (value.empty()) throw UsageError("--output needs a file name, or - for standard output");
  return std::string(value);
}

std::optional<commands::HeadlessImport> headless_import(const CommandLine& line) {
  if (!line.import_marks && !line.import_options.json) return std::nullopt;
  commands::HeadlessImport answers = line.import_answers;
  answers.marks = line.import_marks.value_or("");
  return answers;
}

int tab_width_of(const std::string& argument) {
  int width = text::number_or_none(std::string_view(argument).substr(2));
  return (width >= 1 && width <= largest_tab_width) ? width : 0;
}

bool is_flag(files::FileSystem& file_system, const std::string& argument) {
  if (argument.empty()) return false;
  if (argument[0] == '-') return true;
  if (argument[0] != '/' || argument.find('/', 1) != std::string::npos) return false;
  return !file_system.status(argument).kind;
}

bool long_form_windows() { return !screen::screens_unavailable() && ::isatty(STDIN_FILENO) != 0; }

CommandLine read_arguments(App& app, const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (!argument.starts_with("--") && is_flag(app.file_system, argument))
      check_flag_value(argument);
  }
  for (const std::string& argument : arguments) {
    if (argument.starts_with("--")) {
      line.long_options.push_back(argument.substr(0, argument.find('=')));
      read_long_option(line, argument);
    } else if (is_flag(app.file_system, argument)) {
      read_flag(app, line, argument);
    } else {
      line.file_name = argument;
    }
  }
  return line;
}

void print_usage(program::Console& console) {
  console << "\n               VENTRELLO-SHOWKIT COMPANION HELP:\n"
             "\n             Useage:  VENTAX [-flag(s)] [filename]\n\n"
             "-c  Compress an ascii text file to be readable by VENTRELLO-SHOWKIT\n"
             "-e  Export a catalog file to ascii delimited form*\n"
             "-i  Import an ascii delimited file to a text file*\n"
             "-h  Get this help screen\n"
             "-o  Import/Export no quotation marks on Order Numbers\n"
             "-p  Import/Export no quotation marks on Prices\n"
             "-t# Number of spaces in a tab.  Used with -c flag (default 8)\n\n"
             "(*Must also specify an ascii file name)\n"
             "NOTES:     Flags may be upper or lower case\n"
             "           Flags may be preceded by - or /\n"
             "           Flags and filename may be in any order\n";
}

bool messages_on_standard_error(const std::vector<std::string>& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
    return argument == "--import" || argument.starts_with("--import=") || argument == "--export" ||
           argument == "--expand";
  });
}

void dispatch(App& app, const CommandLine& line) {
  if (app.options.quit_after_flags) program::end_program(program::ExitStatus::success);
  if (line.import_script) {
    if (!line.file_name || line.file_name->empty()) {
      throw UsageError("--import needs the name of a delimited file");
    }
    check_import_options(line);
    run_import(app, *line.file_name, headless_import(line), line.import_options,
               {.script = true, .quiet = line.quiet});
  }
  if (app.options.do_compress) {
    if (line.file_name) {
      commands::compress_catalog(app.file_system, app.console, *line.file_name, line.tab_width);
    }
    print_usage(app.console);
  }
  if (line.export_options.long_option) {
    if (!line.file_name) throw UsageError("--export needs the name of a compressed catalog");
    check_export_options(line);
    export_catalog(app, *line.file_name, long_form_windows(), line.export_options);
  }
  if (app.options.do_export) {
    if (line.file_name) {
      check_export_options(line);
      export_catalog(app, *line.file_name, !screen::screens_unavailable(), line.export_options);
    }
    print_usage(app.console);
  }
  if (app.options.do_import) {
    if (line.file_name) {
      check_import_options(line);
      run_import(app, *line.file_name, headless_import(line), line.import_options);
    }
    print_usage(app.console);
  }
  main_menu(app, line.tab_width);
}

}  // namespace ventax::shell
