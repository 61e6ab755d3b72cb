/*
 * Declares every command-line option once, in a single constant table, and answers the parser's
 * and the help text's questions from it. Each entry gives its face (original flag or long form),
 * its spelling, how it takes an argument, the commands that accept it, its help line and group,
 * and the words offered for completion. A command entry also carries a run function; an option
 * entry carries an apply callback that checks its value and writes it into RunOptions. Original
 * flags are found by their second and third characters, long forms by exact spelling, and
 * help_text prints the groups in table order.
 */
#include "shell/option_table.h"

#include <algorithm>
#include <vector>

#include "shell/command_runs.h"
#include "shell/run_options.h"
#include "text/encodings.h"
#include "text/text.h"

namespace ventax::shell {

namespace {

using enum OptionId;
using A = Argument;
using F = Face;

// Every command, for options such as --no-mouse, --help and --version that any command accepts.
constexpr IdSet all_commands = IdSet::all();
// The original commands, the menu included; -h and every settings flag accept exactly these.
constexpr IdSet original_commands = {menu, compress_flag, export_flag, import_flag};
constexpr IdSet compressing = {compress_flag, compress};
// The layout flags -o, -p, -q and -a go with the menu and the exporting set; -o and -p add -i to
// it.
constexpr IdSet layout_takers = IdSet{menu} | exporting;

using Refused = std::optional<std::string>;

// The long options' values: --delimiter= (one character, or "tab"), --encoding=, --price=
// (text or number) and --output= (not empty).
Refused delimiter_of(std::string_view value, char& delimiter) {
  // 'tab' is tested first because it is the only value longer than one character that is accepted.
  if (value == "tab") {
    delimiter = '\t';
    return {};
  }
  // So '--delimiter=;' gives ';', while an empty value, 'ab', a double quote, CR, LF or a blank is
  // refused, with the value quoted in the message.
  if (value.size() != 1 || value == "\"" || value == "\r" || value == "\n" || value == " ") {
    return "--delimiter takes one character or 'tab', not '" + std::string(value) + "'";
  }
  delimiter = value[0];
  return {};
}

Refused encoding_of(std::string_view value, text::Encoding& encoding) {
  // The lookup by name is left to text::encoding_named; the output is written only when a name
  // matches.
  if (auto named = text::encoding_named(value)) {
    encoding = *named;
    return {};
  }
  return "unknown encoding '" + std::string(value) + "' (utf-8, cp437, latin1 or windows-1252)";
}

Refused price_of(std::string_view value, bool& number) {
  // The comparison is exact, so 'Number' or 'NUMBER' is refused.
  if (value != "text" && value != "number") {
    return "--price takes 'text' or 'number', not '" + std::string(value) + "'";
  }
  // number is written only after the value passes, so a refused --price leaves price_number as it
  // was.
  number = value == "number";
  return {};
}

// What each long option does.
constexpr ApplyOption apply_marks = [](RunOptions& o, std::string_view value) -> Refused {
  // The list is kept as given; nothing here checks its marks.
  o.import_marks = std::string(value);
  return {};
};
constexpr ApplyOption apply_title = [](RunOptions& o, std::string_view value) -> Refused {
  // Title and password are stored as given; these callbacks check neither length nor characters.
  o.import_answers.title = std::string(value);
  return {};
};
constexpr ApplyOption apply_password = [](RunOptions& o, std::string_view value) -> Refused {
  o.import_answers.password = std::string(value);
  return {};
};
constexpr ApplyOption apply_compress_after_import = [](RunOptions& o, std::string_view) -> Refused {
  // Only the import answer is set; the parser decides which --compress entry a command line means.
  o.import_answers.compress = true;
  return {};
};
constexpr ApplyOption apply_csv = [](RunOptions& o, std::string_view) -> Refused {
  // One --csv serves both directions: it turns on the import's CSV reading and the export's
  // standard form.
  o.import_options.csv = true;
  o.export_options.standard = true;
  return {};
};
constexpr ApplyOption apply_header = [](RunOptions& o, std::string_view) -> Refused {
  // This sets only the import side; the export's header row is governed by --no-header.
  o.import_options.header = true;
  return {};
};
constexpr ApplyOption apply_no_header = [](RunOptions& o, std::string_view) -> Refused {
  // This clears the export's header row and leaves the import side untouched.
  o.export_options.standard_options.header = false;
  return {};
};
constexpr ApplyOption apply_encoding = [](RunOptions& o, std::string_view value) -> Refused {
  // The encoding is copied into the import, export and expand records only after encoding_of
  // accepts it, so a refused name changes none of them.
  text::Encoding encoding{};
  if (Refused refused = encoding_of(value, encoding)) return refused;
  o.import_options.encoding = encoding;
  o.export_options.standard_options.encoding = encoding;
  o.expand_options.encoding = encoding;
  return {};
};
constexpr ApplyOption apply_delimiter = [](RunOptions& o, std::string_view value) -> Refused {
  // The ',' start value never reaches the records: either delimiter_of stores a character or the
  // option is refused.
  char delimiter = ',';
  if (Refused refused = delimiter_of(value, delimiter)) return refused;
  o.import_options.delimiter = delimiter;
  // This records that a delimiter was named on the command line, so an explicit ',' can be told
  // from no option at all.
  o.import_options.delimiter_given = true;
  o.export_options.standard_options.delimiter = delimiter;
  return {};
};
constexpr ApplyOption apply_wrap = [](RunOptions& o, std::string_view) -> Refused {
  o.import_options.wrap = true;
  return {};
};
constexpr ApplyOption apply_strict = [](RunOptions& o, std::string_view) -> Refused {
  // --strict is kept at run level as well as in both command records.
  o.strict = true;
  o.import_options.strict = true;
  o.export_options.strict = true;
  return {};
};
constexpr ApplyOption apply_verbose = [](RunOptions& o, std::string_view) -> Refused {
  // verbose, like json below, goes into both records, whatever command the line names.
  o.import_options.verbose = true;
  o.export_options.verbose = true;
  return {};
};
constexpr ApplyOption apply_json = [](RunOptions& o, std::string_view) -> Refused {
  o.import_options.json = true;
  o.export_options.json = true;
  return {};
};
constexpr ApplyOption apply_price = [](RunOptions& o, std::string_view value) -> Refused {
  // Any refusal from price_of is returned unchanged.
  return price_of(value, o.export_options.standard_options.price_number);
};
constexpr ApplyOption apply_force = [](RunOptions& o, std::string_view) -> Refused {
  o.import_options.force = true;
  o.export_options.force = true;
  return {};
};
constexpr ApplyOption apply_output = [](RunOptions& o, std::string_view value) -> Refused {
  // An empty value is refused; '-' is taken like any other name.
  if (value.empty()) return "--output needs a file name, or - for standard output";
  o.export_options.output = std::string(value);
  // --expand writes to the same output as the export.
  o.expand_options.output = o.export_options.output;
  return {};
};
constexpr ApplyOption apply_quiet = [](RunOptions& o, std::string_view) -> Refused {
  o.quiet = true;
  return {};
};
constexpr ApplyOption apply_no_mouse = [](RunOptions& o, std::string_view) -> Refused {
  o.use_mouse = false;
  return {};
};

// The entries' group field indexes this array: the layout flags use 1, the setting helper uses 2
// and the long forms use 3. The number is the label width that help_text pads each label to, after
// a two-space indent.
constexpr HelpGroup groups[] = {
    {"Commands (flags may be upper or lower case and start with - or /):", 17},
    {"Export layout:", 17},
    {"Settings (each writes VENTREL.INI and ends):", 17},
    {"Long options (status 0 on success, messages on standard error):", 21},
};

// A settings flag: applied in order once the settings file is read.
constexpr OptionEntry setting(OptionId id, std::string_view form, Argument argument,
                              std::string_view label, std::string_view help, bool ends_run) {
  // Every settings flag is an original flag, accepted with the original commands, printed in group
  // 2 and applied in order. ends_run is false only for the bare-letter entries -s, -m, -n and -*.
  return {.id = id,
          .face = F::original,
          .form = form,
          .argument = argument,
          .commands = original_commands,
          .help_label = label,
          .help = help,
          .group = 2,
          .applied_in_order = true,
          .ends_run = ends_run};
}

// Order matters here: help_text prints entries in this order, long_option_named returns the first
// of the two --compress entries, and original_flag keeps the first two-character form of a letter
// as its fallback.
constexpr OptionEntry entries[] = {
    // The original commands and their flags.
    {.id = compress_flag,
     .face = F::original,
     .form = "-c",
     .argument = A::none,
     .help_label = "-c FILE",
     .help = "compress a catalog text or order form, enter it in the menu",
     .run = runs::compress_flag,
     .speaks = runs::original_face,
     .names = {.extensions = "txt frm"}},
    {.id = export_flag,
     .face = F::original,
     .form = "-e",
     .argument = A::none,
     .help_label = "-e NAME",
     .help = "export the compressed catalog NAME.vx to a delimited file",
     .run = runs::export_flag,
     .speaks = runs::export_flag_face,
     .names = {.extensions = "vx", .base = true}},
    {.id = import_flag,
     .face = F::original,
     .form = "-i",
     .argument = A::none,
     .help_label = "-i FILE",
     .help = "import a delimited file into a catalog text",
     .run = runs::import_flag,
     .speaks = runs::original_face,
     .names = {.extensions = "asc csv tsv"}},
    {.id = tab_width,
     .face = F::original,
     .form = "-t",
     .argument = A::attached,
     .commands = IdSet{menu, check} | compressing,
     .help_label = "-t#",
     .help = "spaces in a tab when compressing (default 8)"},
    {.id = usage,
     .face = F::original,
     .form = "-h",
     .argument = A::none,
     .commands = original_commands,
     .help_label = "-h, -?",
     .help = "print the original help text",
     .applied_in_order = true,
     .ends_run = true},
    {.id = menu,
     .face = F::original,
     .form = "",
     .argument = A::none,
     .help_label = "(none)",
     .help = "the full-screen menu",
     .run = runs::menu,
     .speaks = runs::original_face},
    {.id = bare_order_numbers,
     .face = F::original,
     .form = "-o",
     .argument = A::none,
     .commands = layout_takers | IdSet{import_flag},
     .help_label = "-o",
     .help = "no quotation marks on order numbers",
     .group = 1},
    {.id = bare_prices,
     .face = F::original,
     .form = "-p",
     .argument = A::none,
     .commands = layout_takers | IdSet{import_flag},
     .help_label = "-p",
     .help = "no quotation marks on prices",
     .group = 1},
    {.id = bare_empty_fields,
     .face = F::original,
     .form = "-q",
     .argument = A::none,
     .commands = layout_takers,
     .help_label = "-q",
     .help = "empty fields as nothing between the commas",
     .group = 1},
    {.id = one_description_field,
     .face = F::original,
     .form = "-a",
     .argument = A::none,
     .commands = layout_takers,
     .help_label = "-a",
     .help = "all description lines in one field",
     .group = 1},
    // The settings flags; an entry of the letter alone takes any other third character.
    setting(tax_all_states, "-sa", A::none, "-sa, -so", "tax all states, or one state", true),
    setting(tax_one_state, "-so", A::none, "", "", true),
    setting(tax_rule_unchanged, "-s", A::none, "", "", false),
    setting(tax_shipping, "-mb", A::none, "-mb, -mo",
            "tax merchandise and S&H, or merchandise only", true),
    setting(tax_merchandise_only, "-mo", A::none, "", "", true),
    setting(shipping_rule_unchanged, "-m", A::none, "", "", false),
    setting(address_us, "-nu", A::none, "-nu, -ne", "US, or European/Canadian style addresses",
            true),
    setting(address_european, "-ne", A::none, "", "", true),
    setting(address_unchanged, "-n", A::none, "", "", false),
    setting(currency_code, "-*a", A::attached, "-*aN, -*sC",
            "currency character by its code N, or the character C", true),
    setting(currency_character, "-*s", A::attached, "", "", true),
    setting(currency_unchanged, "-*", A::none, "", "", false),
    setting(date_format, "-df", A::none, "-df", "pick the date format", true),
    setting(date_separator, "-ds", A::attached, "-dsC", "date separator C", true),
    {.id = date_unchanged,
     .face = F::original,
     .form = "-d",
     .argument = A::none,
     .commands = original_commands,
     .group = 2},
    setting(help_bar_on, "-h+", A::none, "-h+, -h-", "help bar on, or off", true),
    setting(help_bar_off, "-h-", A::none, "", "", true),
    setting(help_bar_text, "-hb", A::none, "-hb", "enter the help bar's text", true),
    // The long forms.
    {.id = compress,
     .face = F::long_form,
     .form = "--compress",
     .argument = A::names,
     .help_label = "--compress FILE...",
     .help = "compress each file in turn; status 1 if any failed\n"
             "(2 if one could not be read)",
     .group = 3,
     .run = runs::compress,
     .speaks = runs::compress_face,
     .before_settings = true,
     .names = {"the names of catalog texts", "txt frm"}},
    {.id = import,
     .face = F::long_form,
     .form = "--import",
     .argument = A::name,
     .help_label = "--import FILE",
     .help = "import as -i does, with the options below",
     .group = 3,
     .run = runs::import,
     .speaks = runs::import_face,
     .names = {"the name of a delimited file", "asc csv tsv"}},
    {.face = F::long_form,
     .form = "--marks",
     .argument = A::value,
     .commands = importing,
     .help_label = "--marks=LIST",
     .help = "import without a window: the marks of fields 1, 2, 3 ...\n"
             "(N, D, P, 1-12, X or empty) separated by commas",
     .group = 3,
     .apply = apply_marks,
     .completes = Values::word_list,
     .values = "N D P X 1 2 3 4 5 6 7 8 9 10 11 12"},
    {.face = F::long_form,
     .form = "--title",
     .argument = A::value,
     .commands = importing,
     .help_label = "--title=TEXT",
     .help = "the imported catalog's title (30 characters, no '|')",
     .group = 3,
     .apply = apply_title},
    {.face = F::long_form,
     .form = "--password",
     .argument = A::value,
     .commands = importing,
     .help_label = "--password=TEXT",
     .help = "the imported catalog's password (20 characters)",
     .group = 3,
     .apply = apply_password},
    {.id = compress_after_import,
     .face = F::long_form,
     .form = "--compress",
     .argument = A::none,
     .commands = importing,
     .help_label = "--compress",
     .help = "with -i or --import: compress the text written",
     .group = 3,
     .apply = apply_compress_after_import},
    {.face = F::long_form,
     .form = "--csv",
     .argument = A::none,
     .commands = importing | exporting,
     .help_label = "--csv",
     .help = "import or export the standard CSV form",
     .group = 3,
     .apply = apply_csv},
    {.face = F::long_form,
     .form = "--header",
     .argument = A::none,
     .commands = importing,
     .needs = Needs::csv,
     .needs_with = importing,
     .help_label = "--header",
     .help = "with --csv: the import's first row holds the names",
     .group = 3,
     .apply = apply_header},
    {.face = F::long_form,
     .form = "--no-header",
     .argument = A::none,
     .commands = exporting,
     .needs = Needs::csv,
     .needs_with = exporting,
     .help_label = "--no-header",
     .help = "with --csv: the export writes no header row",
     .group = 3,
     .apply = apply_no_header},
    {.face = F::long_form,
     .form = "--encoding",
     .argument = A::value,
     .commands = IdSet{expand} | importing | exporting,
     .needs = Needs::csv,
     .needs_with = exporting,
     .help_label = "--encoding=NAME",
     .help = "encoding of the delimited file, or of --expand's text",
     .group = 3,
     .apply = apply_encoding,
     .completes = Values::encodings},
    {.face = F::long_form,
     .form = "--delimiter",
     .argument = A::value,
     .commands = importing | exporting,
     .needs = Needs::csv,
     .needs_with = importing | exporting,
     .help_label = "--delimiter=C",
     .help = "the delimited file's field delimiter",
     .group = 3,
     .apply = apply_delimiter,
     .completes = Values::words,
     .values = "tab , ; |"},
    {.face = F::long_form,
     .form = "--wrap",
     .argument = A::none,
     .commands = importing,
     .needs = Needs::csv,
     .needs_with = importing,
     .help_label = "--wrap",
     .help = "with --csv: wrap long descriptions onto later lines",
     .group = 3,
     .apply = apply_wrap},
    {.face = F::long_form,
     .form = "--strict",
     .argument = A::none,
     .commands = importing | exporting | IdSet{check},
     .help_label = "--strict",
     .help = "refuse what would otherwise be reported and dropped",
     .group = 3,
     .apply = apply_strict},
    {.face = F::long_form,
     .form = "--verbose",
     .argument = A::none,
     .commands = importing | exporting,
     .help_label = "--verbose",
     .help = "list every loss, one line each, before the summary",
     .group = 3,
     .apply = apply_verbose},
    {.face = F::long_form,
     .form = "--json",
     .argument = A::none,
     .commands = importing | exporting,
     .help_label = "--json",
     .help = "import or export JSON Lines instead of CSV",
     .group = 3,
     .apply = apply_json},
    {.face = F::long_form,
     .form = "--price",
     .argument = A::value,
     .commands = exporting,
     .needs = Needs::csv_or_json,
     .needs_with = exporting,
     .help_label = "--price=text|number",
     .help = "with --csv or --json: the price as text or as a number",
     .group = 3,
     .apply = apply_price,
     .completes = Values::words,
     .values = "text number"},
    {.face = F::long_form,
     .form = "--force",
     .argument = A::none,
     .commands = importing | exporting,
     .help_label = "--force",
     .help = "replace an existing output file not named by --output",
     .group = 3,
     .apply = apply_force},
    {.id = export_,
     .face = F::long_form,
     .form = "--export",
     .argument = A::names,
     .help_label = "--export NAME...",
     .help = "export NAME.vx as -e does, with the layout flags; several\n"
             "into one --output with --csv or --json, a catalog column",
     .group = 3,
     .run = runs::export_,
     .speaks = runs::long_catalog_face,
     .names = {"the name of a compressed catalog", "vx", true}},
    {.id = expand,
     .face = F::long_form,
     .form = "--expand",
     .argument = A::name,
     .help_label = "--expand NAME",
     .help = "write the text of NAME.vx on standard output",
     .group = 3,
     .run = runs::expand,
     .speaks = runs::long_catalog_face,
     .before_settings = true,
     .names = {"the name of a compressed catalog", "vx", true}},
    {.face = F::long_form,
     .form = "--output",
     .argument = A::value,
     .commands = IdSet{expand} | exporting,
     .help_label = "--output=FILE",
     .help = "with --export, --expand: write to FILE (- for stdout)",
     .group = 3,
     .apply = apply_output,
     .completes = Values::files},
    {.id = check,
     .face = F::long_form,
     .form = "--check",
     .argument = A::names,
     .help_label = "--check FILE...",
     .help = "list every problem of catalog texts",
     .group = 3,
     .run = runs::check,
     .speaks = runs::data_face,
     .before_settings = true,
     .names = {"the names of catalog texts", "txt frm"}},
    {.face = F::long_form,
     .form = "--quiet",
     .argument = A::none,
     .commands = IdSet{compress, import, expand} | exporting,
     .help_label = "--quiet",
     .help = "no progress and no notes",
     .group = 3,
     .apply = apply_quiet},
    {.face = F::long_form,
     .form = "--no-mouse",
     .argument = A::none,
     .commands = all_commands,
     .help_label = "--no-mouse",
     .help = "the screens take no mouse input",
     .group = 3,
     .apply = apply_no_mouse},
    {.face = F::long_form,
     .form = "--",
     .argument = A::none,
     .commands = all_commands,
     .help_label = "--",
     .help = "the end of the options: every later argument is a name",
     .group = 3},
    {.id = help,
     .face = F::long_form,
     .form = "--help",
     .argument = A::none,
     .commands = all_commands,
     .help_label = "--help",
     .help = "print this text and end",
     .group = 3,
     .run = runs::help,
     .speaks = runs::data_face,
     .before_settings = true,
     .stands_alone = true},
    {.id = version,
     .face = F::long_form,
     .form = "--version",
     .argument = A::none,
     .commands = all_commands,
     .help_label = "--version",
     .help = "print the version and end",
     .group = 3,
     .run = runs::version,
     .speaks = runs::data_face,
     .before_settings = true,
     .stands_alone = true},
    {.id = completion,
     .face = F::long_form,
     .form = "--completion",
     .argument = A::value,
     .help_label = "--completion=bash",
     .help = "print the bash completion script and end",
     .group = 3,
     .run = runs::completion,
     .speaks = runs::data_face,
     .before_settings = true,
     .stands_alone = true,
     .completes = Values::words,
     .values = "bash"},
};

// help_text prints this first, ahead of the long commands' usage lines, which start with
// usage_indent.
constexpr std::string_view usage_head = "Usage: ventax [-flag(s)] [filename]\n";
constexpr std::string_view usage_indent = "       ventax ";

constexpr const char* help_tail = "\nThe manual page (man ventax) tells the whole story.\n";

}  // namespace

std::span<const OptionEntry> option_table() { return entries; }

std::span<const HelpGroup> help_groups() { return groups; }

const OptionEntry* long_option_named(std::string_view name) {
  // --compress is the command, unless the command line imports: the parser decides.
  for (const OptionEntry& entry : entries) {
    // The match is exact and case-sensitive, and the first entry wins: '--compress' gives the
    // command entry, while '--Compress' or '--comp' gives nullptr.
    if (entry.face == F::long_form && entry.form == name) return &entry;
  }
  return nullptr;
}

const OptionEntry* original_flag(std::string_view argument) {
  // An empty argument, or a lone '-' or '/', has no letter. The first character is never compared,
  // so '-' and '/' both lead a flag.
  if (argument.size() < 2) return nullptr;
  // Lowering makes '-C' and '/c' find '-c'; '?' then stands for 'h', so '-?' finds the usage entry
  // of -h.
  char letter = text::to_lower_ascii(argument[1]);
  if (letter == '?') letter = 'h';
  // A two-character argument uses '\0', which no three-character form holds, so only a bare-letter
  // entry can answer it.
  const char third = argument.size() > 2 ? text::to_lower_ascii(argument[2]) : '\0';
  const OptionEntry* any_third = nullptr;
  for (const OptionEntry& entry : entries) {
    // Long forms, the menu's empty form and entries for other letters are skipped.
    if (entry.face != F::original || entry.form.size() < 2 || entry.form[1] != letter) continue;
    if (entry.form.size() == 2) {
      // The first bare-letter entry is kept as the fallback: '-t8' falls to -t, and '-s' or '-sx'
      // falls to -s, while '-so' returns -so at once.
      if (any_third == nullptr) any_third = &entry;
    } else if (entry.form[2] == third) {
      return &entry;
    }
  }
  // This is nullptr when no original flag has the letter.
  return any_third;
}

const OptionEntry& option_entry(OptionId id) {
  // id must be one that some entry carries; the first entry with it is returned.
  return *std::ranges::find(entries, id, &OptionEntry::id);
}

std::string commands_named(IdSet commands) {
  std::vector<std::string_view> forms;
  // Original forms are listed before long forms, whatever the table order.
  for (const Face face : {F::original, F::long_form}) {
    for (const OptionEntry& entry : entries) {
      // Entries with an empty form, the menu's among them, are never named.
      if (entry.face == face && is_command(entry) && !entry.form.empty() &&
          commands.has(entry.id)) {
        forms.push_back(entry.form);
      }
    }
  }
  std::string list;
  for (std::size_t at = 0; at < forms.size(); ++at) {
    // The forms are joined as English: one stands alone, two give 'A or B', three give 'A, B or
    // C', and an empty set gives an empty string.
    list += at == 0 ? "" : at + 1 == forms.size() ? " or " : ", ";
    list += forms[at];
  }
  return list;
}

namespace {

// The usage lines of the long commands, as many to a line as fit in 80 columns.
std::string long_usage() {
  std::string text;
  std::string line;
  for (const OptionEntry& entry : entries) {
    // Only long commands get usage lines here; the original flags appear only as usage_head's
    // '[-flag(s)]'.
    if (!is_command(entry) || entry.face != F::long_form) continue;
    const std::string_view label = entry.help_label;
    // A label joins the current line while the line, ' | ' and the label fit in 80 columns. For
    // example, a 60-character line and a 20-character label make 83, so the line is flushed and
    // the label starts a new one after usage_indent. A line's first label is never wrapped.
    if (!line.empty() && line.size() + 3 + label.size() > 80) {
      text += line + "\n";
      line.clear();
    }
    line += line.empty() ? std::string(usage_indent) : std::string(" | ");
    line += label;
  }
  // The last, unflushed line is always added.
  return text + line + "\n";
}

}  // namespace

std::string help_text() {
  std::string text = std::string(usage_head) + long_usage();
  // Groups print in array order, each entry in table order under its group's heading. Entries with
  // empty help are skipped, such as -so, whose label '-sa, -so' is on its partner's line, and -d.
  for (int group = 0; group < static_cast<int>(std::size(groups)); ++group) {
    text += "\n";
    text += groups[group].heading;
    text += "\n";
    const std::size_t width = static_cast<std::size_t>(groups[group].label_width);
    for (const OptionEntry& entry : entries) {
      if (entry.group != group || entry.help.empty()) continue;
      // A line whose label is left out is labelled by the form.
      std::string label =
          "  " + std::string(entry.help_label.empty() ? entry.form : entry.help_label);
      // Pads to width + 2 but always leaves at least one blank: in group 0 (width 17), '  -h, -?'
      // grows from 8 characters to 19, while a label already 25 long gets just one blank.
      label.resize(std::max(label.size() + 1, width + 2), ' ');
      std::string_view help = entry.help;
      // Each '\n' in the help ends a printed line, and later lines get width + 2 blanks in place
      // of the label, so --compress's '(2 if one could not be read)' sits under its first line.
      for (std::size_t end; (end = help.find('\n')) != std::string_view::npos;) {
        text += label + std::string(help.substr(0, end)) + "\n";
        label.assign(width + 2, ' ');
        help.remove_prefix(end + 1);
      }
      // This prints the last or only piece of the help, the text after any final newline.
      text += label + std::string(help) + "\n";
    }
  }
  // The closing pointer to the manual page follows the last group.
  return text + help_tail;
}

}  // namespace ventax::shell
