#include "shell/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string_view>

#include "commands/compress_command.h"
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
#include "text/quote.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ventax::shell {

namespace {

constexpr int largest_tab_width = 255;

// ---- Reading ----------------------------------------------------------------------------------

// One argument as the scan found it.
struct Token {
  enum class Kind {
    long_option,  // "--name" or "--name=value": `entry` (null when the table lacks it)
    word,         // anything else: an original flag or a name, decided once the face is known
    name,         // a name wherever it stands (--import=FILE)
  };
  Kind kind;
  std::string text;  // the argument as typed (for a name: the name)
  const OptionEntry* entry = nullptr;
  std::optional<std::string> value = {};
  bool takes_next = false;             // a command whose name the next argument is
  bool flag = false;                   // a word that is an original flag (without a long command)
  std::optional<OptionId> after = {};  // a name: the command it was taken for
};

UsageError unrecognized(std::string_view argument) {
  return UsageError("unrecognized option '" + text::escaped(argument) + "'");
}

// A settings flag whose value is missing or can't be a character (`-ds` or `-*s` with nothing
// after them, `-*a` without a code from 1 to 255) is refused before any flag changes anything.
void check_flag_value(const OptionEntry& flag, const std::string& argument) {
  if ((flag.id == OptionId::date_separator || flag.id == OptionId::currency_character) &&
      argument.size() < 4) {
    throw UsageError("'" + argument + "' needs a character after it");
  }
  if (flag.id == OptionId::currency_code) {
    const std::string_view code = std::string_view(argument).substr(3);
    const std::size_t digit = code.find_first_not_of(" \t+");
    const int value = text::leading_integer(code);
    if (digit == std::string_view::npos || code[digit] < '0' || code[digit] > '9' || value < 1 ||
        value > 255) {
      throw UsageError("'" + argument + "' needs a character code from 1 to 255");
    }
  }
}

// Options that shape only the standard form are refused without --csv (or --json, where they
// shape it too): ignored, they would leave a file in a form other than the one asked for (a
// classic import reading ';' as part of a field, an export in code page 437 when UTF-8 was
// named). --csv and --json exclude each other.
void refuse_without_csv(const RunOptions& options, CommandSet commands, bool csv, bool json) {
  if (csv && json) throw UsageError("--csv and --json exclude each other");
  for (const OptionEntry* given : options.long_options) {
    if ((given->needs_with & commands) == 0) continue;
    if (given->needs == Needs::csv && !csv) {
      throw UsageError(std::string(given->form) + " needs --csv");
    }
    if (given->needs == Needs::csv_or_json && !csv && !json) {
      throw UsageError(std::string(given->form) + " needs --csv or --json");
    }
  }
}

class Reader {
 public:
  Reader(files::FileSystem& file_system, const std::vector<std::string>& arguments)
      : file_system_(file_system) {
    scan(arguments);
  }

  RunOptions read() {
    for (const Token& token : tokens_) {
      if (token.entry != nullptr && !token.value &&
          (token.entry->id == OptionId::help || token.entry->id == OptionId::version)) {
        options_.answer = token.entry->id;
        return options_;
      }
    }
    choose_command();
    for (const Token& token : tokens_) {
      if (token.kind == Token::Kind::long_option) take_long_option(token);
    }
    for (const Token& token : tokens_) {
      if (!token.flag) continue;
      if (const OptionEntry* flag = original_flag(token.text)) check_flag_value(*flag, token.text);
    }
    for (const Token& token : tokens_) {
      if (token.kind != Token::Kind::long_option) take_word(token);
    }
    check_command_line();
    return options_;
  }

 private:
  // The one pass over the arguments: each is classified once. After "--" every argument is a name.
  // An option with a value takes the next argument when it has no "=VALUE", whatever that argument
  // is. The argument after --import, --export and
  // --expand is their name even when it begins with '-', and so is the one after --compress and
  // --check unless it is their -t (as in --check -t4 FILE); an argument that begins with "--"
  // stays an option, so that a command without its name is told so.
  void scan(const std::vector<std::string>& arguments) {
    for (std::size_t at = 0; at < arguments.size(); ++at) {
      const std::string& argument = arguments[at];
      const bool slot = !tokens_.empty() && tokens_.back().takes_next;
      if (options_ended_) {
        tokens_.push_back({Token::Kind::name, argument});
      } else if (argument == "--") {
        options_ended_ = true;
      } else if (slot && !argument.starts_with("--") &&
                 !(tokens_.back().entry->argument == Argument::names && is_tab_width(argument))) {
        tokens_.push_back({Token::Kind::name, argument});
        tokens_.back().after = tokens_[tokens_.size() - 2].entry->id;
      } else if (!argument.starts_with("--")) {
        tokens_.push_back({Token::Kind::word, argument});
      } else {
        at += long_argument(argument, at + 1 < arguments.size() ? &arguments[at + 1] : nullptr);
      }
    }
  }

  // Adds the tokens of a long option; returns 1 when it took the next argument as its value.
  std::size_t long_argument(const std::string& argument, const std::string* next) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = std::string_view(argument).substr(0, equals);
    Token token{Token::Kind::long_option, argument, long_option_named(name)};
    if (equals != std::string::npos) token.value = argument.substr(equals + 1);
    if (token.entry != nullptr && token.entry->id == OptionId::import && token.value) {
      // --import=FILE: the command, and its file in the order of the names.
      tokens_.push_back({Token::Kind::long_option, "--import", token.entry});
      tokens_.push_back({Token::Kind::name, *token.value});
      return 0;
    }
    if (token.entry == nullptr || token.value) {
      tokens_.push_back(std::move(token));
      return 0;
    }
    const Argument takes = token.entry->argument;
    if (token.entry->id == OptionId::compress) compress_given_ = true;
    if (takes == Argument::value && next != nullptr) {
      token.value = *next;
      tokens_.push_back(std::move(token));
      return 1;
    }
    token.takes_next = takes == Argument::name || takes == Argument::names;
    tokens_.push_back(std::move(token));
    return 0;
  }

  // -t followed by digits alone: the tab width, even where a name is expected.
  static bool is_tab_width(std::string_view argument) {
    return argument.size() > 2 && argument[0] == '-' && text::to_lower_ascii(argument[1]) == 't' &&
           argument.find_first_not_of("0123456789", 2) == std::string_view::npos;
  }

  bool given(OptionId id) const {
    return std::ranges::any_of(
        tokens_, [id](const Token& token) { return token.entry && token.entry->id == id; });
  }

  // True when the command line imports (-i or --import): --compress is then the import's answer.
  // Only a plain -i (or /i, in either case) counts: among the files of --compress a name such as
  // "-index.txt" must not turn --compress into the import's answer.
  bool imports() const {
    return given(OptionId::import) || std::ranges::any_of(tokens_, [](const Token& token) {
             return token.kind == Token::Kind::word && token.text.size() == 2 &&
                    (token.text[0] == '-' || token.text[0] == '/') &&
                    text::to_lower_ascii(token.text[1]) == 'i';
           });
  }

  void choose_command() {
    if (given(OptionId::check)) {
      options_.long_command = Command::check;
    } else if (compress_given_ && !imports()) {
      options_.long_command = Command::compress;
    } else if (given(OptionId::expand)) {
      options_.long_command = Command::expand;
    } else if (given(OptionId::import)) {
      options_.long_command = Command::import;
    } else if (given(OptionId::export_)) {
      options_.long_command = Command::export_;
    }
    // The import's --compress takes no name: the argument after it is what it would be
    // anywhere else.
    for (Token& token : tokens_) {
      if (token.kind == Token::Kind::name && token.after == OptionId::compress &&
          options_.long_command != Command::compress) {
        token.kind = Token::Kind::word;
      }
    }
    if (options_.long_command) {
      line_commands_ = bit(*options_.long_command);
      return;
    }
    // Without a long command each word is an original flag or the file name, by the original's
    // rule, asked once per word. The original command flags may stand together; an option is
    // taken when one of them takes it. Without any, the command line opens the menu.
    for (Token& token : tokens_) {
      if (token.kind == Token::Kind::word) token.flag = is_flag(file_system_, token.text);
    }
    for (const Token& token : tokens_) {
      if (!token.flag) continue;
      if (const OptionEntry* flag = original_flag(token.text);
          flag && flag->help_label.size() > 0) {
        line_commands_ |= flag->id == OptionId::compress_flag ? bit(Command::compress_flag)
                          : flag->id == OptionId::export_flag ? bit(Command::export_flag)
                          : flag->id == OptionId::import_flag ? bit(Command::import_flag)
                                                              : 0;
      }
    }
    if (line_commands_ == 0) line_commands_ = bit(Command::menu);
  }

  // The refusal of an option no command of the line takes: it would do nothing.
  UsageError not_taken(const OptionEntry& entry) const {
    const std::string option(entry.form);
    if (line_commands_ == bit(Command::menu)) {
      return UsageError(option + " needs a command: " + commands_named(entry.commands));
    }
    return UsageError(option + " does not go with " + commands_named(line_commands_));
  }

  // "-e, -i, --import or --export": the commands of a set, original flags first.
  static std::string commands_named(CommandSet commands) {
    std::vector<std::string_view> forms;
    for (Command command :
         {Command::compress_flag, Command::export_flag, Command::import_flag, Command::compress,
          Command::check, Command::expand, Command::import, Command::export_}) {
      if ((commands & bit(command)) != 0) forms.push_back(command_entry(command).form);
    }
    std::string list;
    for (std::size_t at = 0; at < forms.size(); ++at) {
      list += at == 0 ? "" : at + 1 == forms.size() ? " or " : ", ";
      list += forms[at];
    }
    return list;
  }

  // What can be known wrong before anything runs: a long command without its name, and the
  // options of the standard form without it.
  void check_command_line() const {
    const RunOptions& o = options_;
    if (o.long_command == Command::import && (!o.file_name || o.file_name->empty())) {
      throw UsageError("--import needs the name of a delimited file");
    }
    if (o.long_command == Command::export_) {
      if (!o.file_name) throw UsageError("--export needs the name of a compressed catalog");
      if (o.names.size() > 1 && !o.export_options.output) {
        throw UsageError("--export of several catalogs needs --output=FILE (or --output=-)");
      }
      if (o.names.size() > 1 && !o.export_options.standard && !o.export_options.json) {
        throw UsageError("--export of several catalogs needs --csv or --json");
      }
    }
    const bool has_name = o.long_command || o.file_name;
    if ((line_commands_ & importing) != 0 && has_name) {
      refuse_without_csv(o, line_commands_ & importing, o.import_options.csv,
                         o.import_options.json);
    }
    if ((line_commands_ & exporting) != 0 && has_name) {
      refuse_without_csv(o, line_commands_ & exporting, o.export_options.standard,
                         o.export_options.json);
    }
    if ((line_commands_ & importing) != 0 && o.import_options.json) {
      if (o.import_marks) throw UsageError("--json takes no --marks: its fields are named");
      if (o.import_options.encoding) throw UsageError("--json is UTF-8: it takes no --encoding");
    }
  }

  void take_long_option(const Token& token) {
    const OptionEntry* entry = token.entry;
    if (entry != nullptr && entry->id == OptionId::compress &&
        options_.long_command != Command::compress) {
      entry = &option_entry(OptionId::compress_after_import);
    }
    if (entry == nullptr) throw unrecognized(token.text);
    if ((entry->commands & line_commands_) == 0) throw not_taken(*entry);
    if (entry->argument == Argument::value) {
      if (!token.value) {
        throw UsageError("option '" + std::string(entry->form) + "' requires an argument");
      }
    } else if (token.value) {
      throw unrecognized(token.text);
    }
    options_.long_options.push_back(entry);
    apply_long_option(*entry, token.value.value_or(""));
  }

  void apply_long_option(const OptionEntry& entry, const std::string& value) {
    RunOptions& o = options_;
    switch (entry.id) {
      case OptionId::marks: o.import_marks = value; break;
      case OptionId::title: o.import_answers.title = value; break;
      case OptionId::password: o.import_answers.password = value; break;
      case OptionId::no_password: o.import_answers.no_password = true; break;
      case OptionId::compress_after_import: o.import_answers.compress = true; break;
      case OptionId::csv:
        o.import_options.csv = true;
        o.export_options.standard = true;
        break;
      case OptionId::header: o.import_options.header = true; break;
      case OptionId::no_header: o.export_options.standard_options.header = false; break;
      case OptionId::encoding: {
        const text::Encoding encoding = encoding_option(value);
        o.import_options.encoding = encoding;
        o.export_options.standard_options.encoding = encoding;
        o.expand_options.encoding = encoding;
        break;
      }
      case OptionId::delimiter: {
        const char delimiter = delimiter_named(value);
        o.import_options.delimiter = delimiter;
        o.export_options.standard_options.delimiter = delimiter;
        break;
      }
      case OptionId::json:
        o.import_options.json = true;
        o.export_options.json = true;
        break;
      case OptionId::price:
        o.export_options.standard_options.price_number = price_option(value);
        break;
      case OptionId::force:
        o.import_options.force = true;
        o.export_options.force = true;
        break;
      case OptionId::wrap: o.import_options.wrap = true; break;
      case OptionId::strict:
        o.strict = true;
        o.import_options.strict = true;
        o.export_options.strict = true;
        break;
      case OptionId::output:
        o.export_options.output = output_option(value);
        o.expand_options.output = o.export_options.output;
        break;
      case OptionId::quiet: o.quiet = true; break;
      case OptionId::no_mouse: o.use_mouse = false; break;
      default: break;  // the commands themselves
    }
  }

  void take_word(const Token& token) {
    if (token.kind == Token::Kind::name ||
        (options_.long_command && !token.text.starts_with('-')) || token.text == "-" ||
        (!options_.long_command && !token.flag)) {
      options_.names.push_back(token.text);
      options_.file_name = token.text;
      return;
    }
    if (options_.long_command) {
      take_long_form_flag(token.text);
      return;
    }
    const OptionEntry* flag = original_flag(token.text);
    if (flag == nullptr) return;  // a flag the table lacks does nothing
    take_original_flag(*flag, token.text);
  }

  // A flag on the command line of a long command: one it takes, written whole (-o, -a, -t4),
  // never a settings flag and never a name skipped.
  void take_long_form_flag(const std::string& argument) {
    const Command command = *options_.long_command;
    const OptionEntry* flag = original_flag(argument);
    const bool whole =
        flag != nullptr && (flag->argument == Argument::attached
                                ? flag->id != OptionId::tab_width || is_tab_width(argument)
                                : argument.size() == flag->form.size());
    if (!whole || (flag->form.size() == 2 && flag->help_label.empty()))
      throw unrecognized(argument);
    if ((flag->commands & bit(command)) == 0) {
      throw UsageError(argument + " does not go with " + std::string(command_entry(command).form));
    }
    take_original_flag(*flag, argument);
  }

  void take_original_flag(const OptionEntry& flag, const std::string& argument) {
    RunOptions& o = options_;
    switch (flag.id) {
      case OptionId::compress_flag: o.do_compress = true; break;
      case OptionId::export_flag: o.do_export = true; break;
      case OptionId::import_flag: o.do_import = true; break;
      case OptionId::bare_order_numbers: o.bare_order_numbers = true; break;
      case OptionId::bare_prices: o.bare_prices = true; break;
      case OptionId::bare_empty_fields: o.bare_empty_fields = true; break;
      case OptionId::one_description_field: o.one_description_field = true; break;
      case OptionId::tab_width: o.tab_width = tab_width_of(argument); break;
      default: break;
    }
    if (flag.applied_in_order) o.ordered_flags.push_back({flag.id, argument});
    if (flag.ends_run) o.quit_after_flags = true;
  }

  files::FileSystem& file_system_;
  std::vector<Token> tokens_;
  bool compress_given_ = false;
  bool options_ended_ = false;
  CommandSet line_commands_ = 0;  // the commands of the line, one bit each
  RunOptions options_;
};

// ---- The settings flags -----------------------------------------------------------------------

// A signed byte widened to 16 bits, as -ds and -*s store their character.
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

// Writes the settings file, then says the flag's message: a file that can't be written ends the
// run with its error alone, claiming no change.
void settings_flag(App& app, const std::string& message) {
  const bool created = store_settings(app);
  if (!message.empty()) app.console << message;
  if (created) app.console << "Created " << settings_file_name << " in the current directory.\n";
}

// The word a two-way settings flag sets, the value and the message.
struct Choice {
  OptionId id;
  Setting field;
  std::int16_t value;
  const char* message;
};

constexpr Choice choices[] = {
    {OptionId::tax_all_states, Setting::tax_all_states, 1, "Set to tax ALL states\n"},
    {OptionId::tax_one_state, Setting::tax_all_states, 0, "Set to tax ONE state\n"},
    {OptionId::address_us, Setting::address_style, 1, "Set for US Style Address\n"},
    {OptionId::address_european, Setting::address_style, 2,
     "Set for European/Canadian Style Address\n"},
    {OptionId::tax_shipping, Setting::tax_shipping, 1, "Set to tax Merchandise AND S&H.\n"},
    {OptionId::tax_merchandise_only, Setting::tax_shipping, 0, "Set to tax Merchandise ONLY.\n"},
};

void apply_ordered_flag(App& app, const OrderedFlag& flag) {
  SettingsRecord& settings = app.settings;
  for (const Choice& choice : choices) {
    if (choice.id != flag.id) continue;
    settings.set(choice.field, choice.value);
    settings_flag(app, choice.message);
    return;
  }
  switch (flag.id) {
    case OptionId::tax_rule_unchanged:
    case OptionId::shipping_rule_unchanged:
    case OptionId::address_unchanged:
    case OptionId::currency_unchanged: settings_flag(app, ""); break;
    case OptionId::date_format:
      date_format_list(app);
      settings_flag(app, "");
      break;
    case OptionId::date_separator:
      settings.set(Setting::date_separator, signed_byte(flag_character(flag.argument, 3)));
      settings_flag(app, "");
      break;
    case OptionId::currency_code:
    case OptionId::currency_character: {
      const std::int16_t code = flag.id == OptionId::currency_code
                                    ? static_cast<std::int16_t>(text::leading_integer(
                                          std::string_view(flag.argument).substr(3)))
                                    : signed_byte(flag_character(flag.argument, 3));
      settings.set(Setting::currency_char, code);
      settings_flag(app, "Currency Character is: " + shown_character(code & 0xFF) + "\n");
      break;
    }
    case OptionId::help_bar_on:
    case OptionId::help_bar_off: {
      const bool on = flag.id == OptionId::help_bar_on;
      settings.set(Setting::help_bar_on, on ? 1 : 0);
      settings_flag(app, on ? "Help Bar On.\n" : "Help Bar Off.\n");
      break;
    }
    case OptionId::help_bar_text:
      enter_help_bar_text(app);
      settings_flag(app, "Help Bar Set.\n");
      break;
    case OptionId::usage: print_usage(app.console); break;
    default: break;
  }
}

// ---- Checks before a command runs ---------------------------------------------------------------

}  // namespace

RunOptions read_command_line(files::FileSystem& file_system,
                             const std::vector<std::string>& arguments) {
  return Reader(file_system, arguments).read();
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

bool price_option(std::string_view value) {
  if (value == "text") return false;
  if (value == "number") return true;
  throw UsageError("--price takes 'text' or 'number', not '" + std::string(value) + "'");
}

std::string output_option(std::string_view value) {
  if (value.empty()) throw UsageError("--output needs a file name, or - for standard output");
  return std::string(value);
}

std::optional<commands::HeadlessImport> headless_import(const RunOptions& options) {
  // With --csv --header the header row may give the marks; JSON Lines name their fields.
  const bool header = options.import_options.csv && options.import_options.header;
  if (!options.import_marks && !header && !options.import_options.json) return std::nullopt;
  commands::HeadlessImport answers = options.import_answers;
  answers.marks = options.import_marks;
  return answers;
}

int tab_width_of(std::string_view argument) {
  int width = text::number_or_none(argument.substr(std::min<std::size_t>(2, argument.size())));
  return (width >= 1 && width <= largest_tab_width) ? width : 0;
}

bool is_flag(files::FileSystem& file_system, std::string_view argument) {
  if (argument.empty()) return false;
  if (argument[0] == '-') return true;
  if (argument[0] != '/' || argument.find('/', 1) != std::string_view::npos) return false;
  return !file_system.status(std::string(argument)).kind;
}

void apply_ordered_flags(App& app) {
  for (const OrderedFlag& flag : app.options.ordered_flags) apply_ordered_flag(app, flag);
}

commands::Face face_of(const RunOptions& options) {
  if (!options.long_command) {
    return commands::Face::original(!options.do_export || !screen::screens_unavailable());
  }
  switch (*options.long_command) {
    case Command::export_:
    case Command::expand: return commands::Face::script(long_form_windows(), options.quiet);
    case Command::import:
      return commands::Face::script(!options.import_marks.has_value(), options.quiet);
    // --check's console holds its data, the list of problems.
    case Command::check:
      return commands::Face::script(false, options.quiet, commands::ConsoleUse::data);
    // --compress speaks through a console of its own; what the run's console says (an error
    // exit's message) is a message too.
    default: return commands::Face::script(false, options.quiet);
  }
}

bool long_form_windows() { return !screen::screens_unavailable() && ::isatty(STDIN_FILENO) != 0; }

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

void dispatch(App& app) {
  const RunOptions& options = app.options;
  if (options.quit_after_flags) program::end_program(program::ExitStatus::success);
  if (options.long_command == Command::import) {
    run_import(app, *options.file_name, headless_import(options), options.import_options);
  }
  if (options.do_compress) {
    if (options.file_name) {
      program::end_with(commands::compress_catalog(app.file_system, app.console, *options.file_name,
                                                   options.tab_width));
    }
    print_usage(app.console);
  }
  if (options.long_command == Command::export_ && options.names.size() > 1) {
    export_catalogs(app, options.names, options.export_options);
  }
  if (options.long_command == Command::export_) {
    export_catalog(app, *options.file_name, options.export_options);
  }
  if (options.do_export) {
    if (options.file_name) {
      export_catalog(app, *options.file_name, options.export_options);
    }
    print_usage(app.console);
  }
  if (options.do_import) {
    if (options.file_name) {
      run_import(app, *options.file_name, headless_import(options), options.import_options);
    }
    print_usage(app.console);
  }
  main_menu(app, options.tab_width);
}

}  // namespace ventax::shell
