// What the command line asked for: one struct, filled once by the parser (shell/command_line.h)
// and only read afterwards. The settings record is apart (shell/settings.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/expand_command.h"
#include "commands/export_command.h"
#include "commands/import_command.h"
#include "shell/option_table.h"

namespace ventax::shell {

// A flag applied once the settings file is read, in the order of the command line: a settings
// flag or -h.
struct OrderedFlag {
  OptionId id;
  std::string argument;  // as typed
};

struct RunOptions {
  // The commands of the line, which dispatch runs in the table's order: the long command alone;
  // or the original command flags given (-c, -e, -i) and the menu; or --help, --version or
  // --completion alone.
  IdSet commands;
  // The long command's entry, if the command line names one.
  const OptionEntry* long_command = nullptr;
  // The original flags.
  bool bare_order_numbers = false;
  bool bare_prices = false;
  bool bare_empty_fields = false;
  bool one_description_field = false;
  bool quit_after_flags = false;  // a settings flag that took effect, or -h
  std::vector<OrderedFlag> ordered_flags;
  int tab_width = 0;  // 0: the default of 8
  // The original's file-name argument: the last argument that is no flag.
  std::optional<std::string> file_name;
  // Every name, in order: the files of --compress and --check, the catalogs of --export.
  std::vector<std::string> names;
  bool quiet = false;     // --quiet: no progress and no notes
  bool strict = false;    // --strict: --check fails on warnings too
  bool use_mouse = true;  // --no-mouse
  // The headless import: --marks=LIST (it runs headless when given), --title=, --password=,
  // and --compress after -i or --import.
  std::optional<std::string> import_marks;
  commands::HeadlessImport import_answers;
  commands::ImportOptions import_options;
  commands::ExportOptions export_options;  // its layout switches come from the flags above
  commands::ExpandOptions expand_options;
  // The long options given, in order, for the checks that need them all.
  std::vector<const OptionEntry*> long_options;
};

}  // namespace ventax::shell
