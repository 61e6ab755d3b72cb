// The command line declared once: every command, flag and long option with its forms, its
// argument, its face, the commands that take it and its line of --help. The parser, --help, the
// "needs --csv" checks and the tests of the manual page and of the bash completion all read this
// one table.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ventax::shell {

// What a command line runs. The original flags (-c, -e, -i) may stand together, as they always
// could; a long command stands alone.
enum class Command {
  menu,           // no command: the full-screen menu
  compress_flag,  // -c FILE
  export_flag,    // -e NAME
  import_flag,    // -i FILE
  compress,       // --compress FILE...
  check,          // --check FILE...
  expand,         // --expand NAME
  export_,        // --export NAME...
  import,         // --import FILE
};

// A set of commands, one bit each.
using CommandSet = unsigned;
constexpr CommandSet bit(Command command) { return 1u << static_cast<unsigned>(command); }
constexpr CommandSet original_commands = bit(Command::menu) | bit(Command::compress_flag) |
                                         bit(Command::export_flag) | bit(Command::import_flag);
constexpr CommandSet exporting = bit(Command::export_flag) | bit(Command::export_);
constexpr CommandSet importing = bit(Command::import_flag) | bit(Command::import);

enum class OptionId {
  menu,  // no command at all
  // The original flags.
  compress_flag,
  export_flag,
  import_flag,
  tab_width,
  usage,
  bare_order_numbers,
  bare_prices,
  bare_empty_fields,
  one_description_field,
  tax_all_states,
  tax_one_state,
  tax_rule_unchanged,
  tax_shipping,
  tax_merchandise_only,
  shipping_rule_unchanged,
  address_us,
  address_european,
  address_unchanged,
  currency_code,
  currency_character,
  currency_unchanged,
  date_format,
  date_separator,
  date_unchanged,
  help_bar_on,
  help_bar_off,
  help_bar_text,
  // The long commands.
  compress,
  import,
  export_,
  expand,
  check,
  // The long options.
  marks,
  title,
  password,
  no_password,
  compress_after_import,
  csv,
  header,
  no_header,
  encoding,
  delimiter,
  wrap,
  strict,
  json,
  price,
  force,
  output,
  quiet,
  no_mouse,
  end_of_options,
  help,
  version,
};

// The face an entry belongs to: the original flags ('-' or '/', matched on their second and
// third characters) or the GNU long options.
enum class Face { original, long_form };

// What an entry takes after it.
enum class Argument {
  none,
  attached,  // original flags: the rest of the argument (-t8, -dsC, -*aN)
  value,     // --name=VALUE, or VALUE as the next argument
  name,      // the next argument is a name even when it begins with '-'
  names,     // as name, and every later argument that is no option
};

// What the standard form an entry needs, with the commands that make it need it.
enum class Needs { nothing, csv, csv_or_json };

struct OptionEntry {
  OptionId id;
  Face face;
  // The form: "-c", "-sa" (second and third character matched), "--marks".
  std::string_view form;
  Argument argument;
  // For an option, the commands that take it; for a command, the command itself.
  CommandSet commands;
  Needs needs = Needs::nothing;
  CommandSet needs_with = 0;  // the commands for which `needs` holds
  // The left column of its --help line ("-sa, -so"); empty: it shares the line of the entry
  // before it, or has none.
  std::string_view help_label = {};
  // The right column; a '\n' starts a continuation line.
  std::string_view help = {};
  int group = 0;  // the --help group (help_groups)
  // Original flags applied as they come, once the settings file is read: the settings flags
  // and -h.
  bool applied_in_order = false;
  bool ends_run = false;  // the program ends after the flags, before any command
};

struct HelpGroup {
  std::string_view heading;
  int label_width;  // the left column's width
};

// The whole table, in --help order.
std::span<const OptionEntry> option_table();

// The --help group headings, by number.
std::span<const HelpGroup> help_groups();

// The long option of this name (without "=VALUE"), or null.
const OptionEntry* long_option_named(std::string_view name);

// The original flag an argument that starts with '-' or '/' is, by the original's rule: its
// second character in either case ('?' is 'h'), then its third where the table names one, in
// either case; null when the table has no entry for its second character.
const OptionEntry* original_flag(std::string_view argument);

// The entry of this id (--compress has two: the command's comes first, then the import's).
const OptionEntry& option_entry(OptionId id);

// The entry of a command.
const OptionEntry& command_entry(Command command);

// The text of --help, made from the table.
std::string help_text();

}  // namespace ventax::shell
