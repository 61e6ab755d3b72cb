#include "shell/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string_view>

#include "program/locale.h"
#include "program/program_exit.h"
#include "screen/display.h"
#include "screen/terminal_check.h"
#include "shell/date_format_list.h"
#include "shell/help_bar.h"
#include "shell/settings.h"
#include "text/cp437.h"
#include "text/quote.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ventax::shell {

namespace {

constexpr int largest_tab_width = 255;

// A command line the program can't follow: it unwinds the reader's checks to read_command_line,
// which returns it as the line's usage error.
struct Refusal {
  explicit Refusal(std::string text) : message(std::move(text)) {}
  std::string message;
};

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

Refusal unrecognized(std::string_view argument) {
  return Refusal("unrecognized option '" + text::escaped(argument) + "'");
}

// A settings flag whose value is missing or can't be a character (`-ds` or `-*s` with nothing
// after them, `-*a` without a code from 1 to 255) is refused before any flag changes anything.
void check_flag_value(const OptionEntry& flag, const std::string& argument) {
  if ((flag.id == OptionId::date_separator || flag.id == OptionId::currency_character) &&
      argument.size() < 4) {
    throw Refusal("'" + argument + "' needs a character after it");
  }
  if (flag.id == OptionId::currency_code) {
    const std::string_view code = std::string_view(argument).substr(3);
    const std::size_t digit = code.find_first_not_of(" \t+");
    const int value = text::leading_integer(code);
    if (digit == std::string_view::npos || code[digit] < '0' || code[digit] > '9' || value < 1 ||
        value > 255) {
      throw Refusal("'" + argument + "' needs a character code from 1 to 255");
    }
  }
}

// Options that shape only the standard form are refused without --csv (or --json, where they
// shape it too): ignored, they would leave a file in a form other than the one asked for (a
// classic import reading ';' as part of a field, an export in code page 437 when UTF-8 was
// named). --csv and --json exclude each other.
void refuse_without_csv(const RunOptions& options, IdSet commands, bool csv, bool json) {
  if (csv && json) throw Refusal("--csv and --json exclude each other");
  for (const OptionEntry* given : options.long_options) {
    if (!given->needs_with.meets(commands)) continue;
    if (given->needs == Needs::csv && !csv) {
      throw Refusal(std::string(given->form) + " needs --csv");
    }
    if (given->needs == Needs::csv_or_json && !csv && !json) {
      throw Refusal(std::string(given->form) + " needs --csv or --json");
    }
  }
}

// The value of --completion=: the shells it writes a script for.
void completion_option(std::string_view value) {
  if (value != "bash") throw Refusal("--completion takes 'bash', not '" + std::string(value) + "'");
}

class Reader {
 public:
  Reader(files::FileSystem& file_system, const std::vector<std::string>& arguments)
      : file_system_(file_system) {
    scan(arguments);
  }

  RunOptions read() {
    for (const Token& token : tokens_) {
      if (token.entry != nullptr && token.entry->stands_alone &&
          token.value.has_value() == (token.entry->argument == Argument::value)) {
        if (token.entry->id == OptionId::completion) completion_option(*token.value);
        options_.commands = {token.entry->id};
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

  // The command of the line: the first long command given (--compress only when the line
  // imports nothing: then it is the import's answer and takes no name).
  const OptionEntry* long_command() const {
    const bool importing_line = imports();
    for (const Token& token : tokens_) {
      if (token.kind != Token::Kind::long_option || token.entry == nullptr ||
          !is_command(*token.entry) || token.entry->stands_alone) {
        continue;
      }
      if (token.entry->id == OptionId::compress && importing_line) continue;
      return token.entry;
    }
    return nullptr;
  }

  void choose_command() {
    options_.long_command = long_command();
    // The import's --compress takes no name: the argument after it is what it would be
    // anywhere else.
    for (Token& token : tokens_) {
      if (token.kind == Token::Kind::name && token.after == OptionId::compress &&
          (options_.long_command == nullptr || options_.long_command->id != OptionId::compress)) {
        token.kind = Token::Kind::word;
      }
    }
    if (options_.long_command) {
      options_.commands = {options_.long_command->id};
      return;
    }
    // Without a long command each word is an original flag or the file name, by the original's
    // rule, asked once per word. The original command flags may stand together; an option is
    // taken when one of them takes it. Without any, the command line opens the menu, which also
    // follows them all when none ends the program.
    for (Token& token : tokens_) {
      if (token.kind == Token::Kind::word) token.flag = is_flag(file_system_, token.text);
    }
    for (const Token& token : tokens_) {
      if (!token.flag) continue;
      if (const OptionEntry* flag = original_flag(token.text); flag && is_command(*flag)) {
        options_.commands.add(flag->id);
      }
    }
    options_.commands.add(OptionId::menu);
  }

  // The refusal of an option no command of the line takes: it would do nothing.
  Refusal not_taken(const OptionEntry& entry) const {
    const std::string option(entry.form);
    if (options_.commands == IdSet{OptionId::menu}) {
      return Refusal(option + " needs a command: " + commands_named(entry.commands));
    }
    return Refusal(option + " does not go with " + commands_named(options_.commands));
  }

  // A long command's names: it needs one, and one alone where it takes one name.
  void check_names(const OptionEntry& command) const {
    const RunOptions& o = options_;
    const std::string form(command.form);
    if (o.names.empty() || (command.argument == Argument::name && o.names.front().empty())) {
      throw Refusal(form + " needs " + std::string(command.names.what));
    }
    if (command.argument == Argument::name && o.names.size() > 1) {
      throw Refusal(form + " takes one name; '" + text::escaped(o.names[1]) + "' is a second");
    }
  }

  // What can be known wrong before anything runs: a long command without its names, and the
  // options of the standard form without it.
  void check_command_line() const {
    const RunOptions& o = options_;
    if (o.long_command) check_names(*o.long_command);
    if (o.long_command && o.long_command->id == OptionId::export_ && o.names.size() > 1) {
      if (!o.export_options.output) {
        throw Refusal("--export of several catalogs needs --output=FILE (or --output=-)");
      }
      if (!o.export_options.standard && !o.export_options.json) {
        throw Refusal("--export of several catalogs needs --csv or --json");
      }
    }
    const bool has_name = o.long_command || o.file_name;
    const IdSet imports = o.commands & importing;
    const IdSet exports = o.commands & exporting;
    if (!imports.empty() && has_name) {
      refuse_without_csv(o, imports, o.import_options.csv, o.import_options.json);
    }
    if (!exports.empty() && has_name) {
      refuse_without_csv(o, exports, o.export_options.standard, o.export_options.json);
    }
    if (!imports.empty() && o.import_options.json) {
      if (o.import_marks) throw Refusal("--json takes no --marks: its fields are named");
      if (o.import_options.encoding) throw Refusal("--json is UTF-8: it takes no --encoding");
    }
  }

  void take_long_option(const Token& token) {
    const OptionEntry* entry = token.entry;
    if (entry != nullptr && entry->id == OptionId::compress &&
        (options_.long_command == nullptr || options_.long_command->id != OptionId::compress)) {
      entry = &option_entry(OptionId::compress_after_import);
    }
    if (entry == nullptr) throw unrecognized(token.text);
    // A command that stands alone was answered if well formed.
    if (entry->stands_alone && !(entry->argument == Argument::value && !token.value)) {
      throw unrecognized(token.text);
    }
    if (!entry->stands_alone && !goes_with(*entry, options_.commands)) throw not_taken(*entry);
    if (entry->argument == Argument::value) {
      if (!token.value) {
        throw Refusal("option '" + std::string(entry->form) + "' requires an argument");
      }
    } else if (token.value) {
      throw unrecognized(token.text);
    }
    options_.long_options.push_back(entry);
    if (entry->apply == nullptr) return;  // a command, taken when the line was read
    if (std::optional<std::string> refused = entry->apply(options_, token.value.value_or(""))) {
      throw Refusal(*refused);
    }
  }

  void take_word(const Token& token) {
    if (token.kind == Token::Kind::name ||
        (options_.long_command && (!token.text.starts_with('-') || token.text == "-")) ||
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
    const OptionEntry& command = *options_.long_command;
    const OptionEntry* flag = original_flag(argument);
    const bool whole =
        flag != nullptr && (flag->argument == Argument::attached
                                ? flag->id != OptionId::tab_width || is_tab_width(argument)
                                : argument.size() == flag->form.size());
    if (!whole || (flag->form.size() == 2 && flag->help_label.empty()))
      throw unrecognized(argument);
    if (!goes_with(*flag, options_.commands)) {
      throw Refusal(argument + " does not go with " + std::string(command.form));
    }
    take_original_flag(*flag, argument);
  }

  void take_original_flag(const OptionEntry& flag, const std::string& argument) {
    RunOptions& o = options_;
    switch (flag.id) {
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

CommandLine read_command_line(files::FileSystem& file_system,
                              const std::vector<std::string>& arguments) {
  try {
    return {Reader(file_system, arguments).read(), std::nullopt};
  } catch (const Refusal& refusal) {
    return {RunOptions{}, refusal.message};
  }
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

const OptionEntry& first_command(const RunOptions& options) {
  for (const OptionEntry& entry : option_table()) {
    if (is_command(entry) && options.commands.has(entry.id)) return entry;
  }
  return option_entry(OptionId::menu);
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

program::ProgramExit dispatch(App& app) {
  const RunOptions& options = app.options;
  if (options.quit_after_flags) return program::plain_end(program::ExitStatus::success);
  for (const OptionEntry& entry : option_table()) {
    if (!is_command(entry) || !options.commands.has(entry.id)) continue;
    app.face = entry.speaks(options);
    if (std::optional<program::ProgramExit> end = entry.run(app)) return *end;
  }
  // The menu is on every original line and never comes back.
  return program::plain_end(program::ExitStatus::failure);
}

}  // namespace ventax::shell
