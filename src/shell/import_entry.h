// The import command as the shell starts it, from -i and from the menu.
#pragma once

#include <optional>
#include <string>

#include "commands/import_command.h"
#include "shell/app.h"

namespace ventax::shell {

// What only the menu's import does (the run's face tells the rest).
struct ImportStyle {
  bool offer_standard_form = false;  // the menu's import (ImportContext)
};

// Imports `name` in the run's face: on the screens, or headless when `headless` holds the
// --marks answers. Offers the compress command on the text written, in the original's form
// for -i and the menu, in --compress's for the script face. Never returns.
[[noreturn]] void run_import(App& app, const std::string& name,
                             const std::optional<commands::HeadlessImport>& headless = std::nullopt,
                             const commands::ImportOptions& options = {},
                             const ImportStyle& style = {});

}  // namespace ventax::shell
