// The import command as the shell starts it, from -i and from the menu.
#pragma once

#include <optional>
#include <string>

#include "commands/import_command.h"
#include "shell/app.h"

namespace ventax::shell {

// Imports `name`: on the screens, or headless when `headless` holds the --marks answers.
// Offers the compress command on the text written. Never returns.
[[noreturn]] void run_import(App& app, const std::string& name,
                             const std::optional<commands::HeadlessImport>& headless = std::nullopt,
                             const commands::ImportOptions& options = {});

}  // namespace ventax::shell
