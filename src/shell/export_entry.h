// The export command as the command line and the menu start it: its inputs taken from the
// run's state.
#pragma once

#include <string>
#include <vector>

#include "commands/export_command.h"
#include "shell/app.h"

namespace ventax::shell {

// Exports `name` with the run options' layout switches, in the run's face: windows when it
// allows them, else the password is read from standard input. `options` holds what the long
// options asked for (the standard form, --output, --force, --strict); its layout switches are
// taken from the run options. Never returns.
[[noreturn]] void export_catalog(App& app, const std::string& name,
                                 commands::ExportOptions options = {});

// Exports several catalogs into the one output of options.output, as export_catalog does
// (commands::export_catalogs). Never returns.
[[noreturn]] void export_catalogs(App& app, const std::vector<std::string>& names,
                                  commands::ExportOptions options);

}  // namespace ventax::shell
