// The import command as the shell starts it, from -i and from the menu.
#pragma once

#include <optional>
#include <string>

#include "commands/import_command.h"
#include "shell/app.h"

namespace ventax::shell {

// How the import was asked for: -i and the menu (the original's console lines), or --import
// (the console on standard error; a compression afterwards in --compress's form).
struct ImportStyle {
  bool script = false;
  bool quiet = false;                // no notes
  bool offer_standard_form = false;  // the menu's import (ImportContext)
};

// Imports `name`: on the screens, or headless when `headless` holds the --marks answers.
// Offers the compress command on the text written. Never returns.
[[noreturn]] void run_import(App& app, const std::string& name,
                             const std::optional<commands::HeadlessImport>& headless = std::nullopt,
                             const commands::ImportOptions& options = {},
                             const ImportStyle& style = {});

}  // namespace ventax::shell
