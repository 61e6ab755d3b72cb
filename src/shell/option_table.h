// The command line declared once: every command, flag and long option with its forms, its
// argument, its face, the commands that take it and its line of --help; every command with the
// function that runs it and the face it speaks in. The parser, dispatch, --help, the "needs
// --csv" checks, the bash completion and the test of the manual page all read this one table.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commands/face.h"
#include "program/program_exit.h"

namespace ventax::shell {

struct App;
struct RunOptions;

// The entries that code names. An option that only fills the run's options needs none: its
// entry's apply function does that.
enum class OptionId {
  unnamed,  // an entry no code names
  menu,     // no command at all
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
  // The long options that code names.
  compress_after_import,
  help,
  version,
  completion,
};

// A set of entries by id: the commands that take an option, the commands of a command line.
class IdSet {
 public:
  constexpr IdSet() = default;
  constexpr IdSet(std::initializer_list<OptionId> ids) {
    for (OptionId id : ids) add(id);
  }
  // Every command: an option that goes with any command line.
  static constexpr IdSet all() {
    IdSet every;
    every.words_ = {~std::uint64_t{0}, ~std::uint64_t{0}};
    return every;
  }
  constexpr void add(OptionId id) { words_[index(id) / 64] |= bit(id); }
  constexpr bool has(OptionId id) const { return (words_[index(id) / 64] & bit(id)) != 0; }
  constexpr bool empty() const { return words_[0] == 0 && words_[1] == 0; }
  constexpr bool meets(IdSet other) const {
    return (words_[0] & other.words_[0]) != 0 || (words_[1] & other.words_[1]) != 0;
  }
  constexpr IdSet operator&(IdSet other) const {
    IdSet both = *this;
    both.words_[0] &= other.words_[0];
    both.words_[1] &= other.words_[1];
    return both;
  }
  constexpr IdSet operator|(IdSet other) const {
    IdSet both = *this;
    both.words_[0] |= other.words_[0];
    both.words_[1] |= other.words_[1];
    return both;
  }
  constexpr bool operator==(const IdSet&) const = default;

 private:
  static constexpr unsigned index(OptionId id) { return static_cast<unsigned>(id); }
  static constexpr std::uint64_t bit(OptionId id) { return std::uint64_t{1} << (index(id) % 64); }
  std::array<std::uint64_t, 2> words_{};
};
static_assert(static_cast<unsigned>(OptionId::completion) < 128, "IdSet holds 128 ids");

// The commands that export, and those that import.
inline constexpr IdSet exporting = {OptionId::export_flag, OptionId::export_};
inline constexpr IdSet importing = {OptionId::import_flag, OptionId::import};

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

// What a command does with the run: its end, or nothing when the command line goes on to its next
// command (-c without a file name prints the usage text and goes on).
using RunCommand = std::optional<program::ProgramExit> (*)(App& app);
// What a long option does to the run's options with its value (empty when it takes none):
// nothing, or the usage error's text when the value is not one it takes.
using ApplyOption = std::optional<std::string> (*)(RunOptions& options, std::string_view value);
// How a command speaks (commands::Face), decided from the options before it runs.
using CommandFace = commands::Face (*)(const RunOptions& options);

// The names a command takes: what they are (its usage error when they are missing), and the
// files the bash completion offers: those of these extensions (any case; every name when
// empty), without the extension when `base` is set.
struct NameFiles {
  std::string_view what = {};
  std::string_view extensions = {};
  bool base = false;
};

// What the bash completion offers as an option's value.
enum class Values {
  none,
  words,      // the words of `values`
  word_list,  // the words of `values`, one after another separated by commas
  files,      // any file
  encodings,  // the names text::encoding_named takes
};

struct OptionEntry {
  OptionId id = OptionId::unnamed;
  Face face;
  // The form: "-c", "-sa" (second and third character matched), "--marks".
  std::string_view form;
  Argument argument;
  // The commands that take the option; empty for a command.
  IdSet commands = {};
  Needs needs = Needs::nothing;
  IdSet needs_with = {};  // the commands for which `needs` holds
  // The left column of its --help line ("-sa, -so", "--marks=LIST"); empty: the form, when the
  // entry has a help line; without one it shares the line of the entry before it, or has none.
  std::string_view help_label = {};
  // The right column; a '\n' starts a continuation line.
  std::string_view help = {};
  int group = 0;  // the --help group (help_groups)
  // Original flags applied as they come, once the settings file is read: the settings flags
  // and -h.
  bool applied_in_order = false;
  bool ends_run = false;        // the program ends after the flags, before any command
  ApplyOption apply = nullptr;  // a long option: what it does
  // A command: the function that runs it (null for an option) and its face.
  RunCommand run = nullptr;
  CommandFace speaks = nullptr;
  // A command that runs before the settings file is read: its output is its alone.
  bool before_settings = false;
  // A command answered whatever else the line holds (--help, --version, --completion).
  bool stands_alone = false;
  NameFiles names = {};  // a command's names: its usage error and the completion's files
  Values completes = Values::none;
  std::string_view values = {};  // the words of Values::words and Values::word_list
};

// Whether an entry is a command (it has a run function) rather than an option.
constexpr bool is_command(const OptionEntry& entry) { return entry.run != nullptr; }
// Whether the entry goes with a command line of these commands: an option when one of them takes
// it, a command when it is one of them.
constexpr bool goes_with(const OptionEntry& entry, IdSet line) {
  if (is_command(entry)) return line.has(entry.id);
  return entry.commands.meets(line);
}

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

// The entry of this id.
const OptionEntry& option_entry(OptionId id);

// "-e, -i, --import or --export": the forms of the commands of a set, in the table's order with
// the original flags first; the menu, which has no form, is left out.
std::string commands_named(IdSet commands);

// The text of --help, made from the table.
std::string help_text();

}  // namespace ventax::shell
