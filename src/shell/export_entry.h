// The export command as the command line and the menu start it: its inputs taken from the
// run's state.
#pragma once

#include <string>
#include <vector>

#include "commands/export_command.h"
#include "shell/app.h"

namespace ventax::shell {

// Exports `name` with the run options' layout switches. `screens` tells whether windows can be
// shown (the menu already shows them; the command line asks screen::screens_unavailable);
// without them the password is read from standard input. `options` holds what the long options
// asked for (the standard form, --export's conventions, --output, --quiet); its layout switches
// are taken from the run options. Never returns.
[[noreturn]] void export_catalog(App& app, const std::string& name, bool screens,
                                 commands::ExportOptions options = {});

// Exports several catalogs into the one output of options.output, as export_catalog does
// (commands::export_catalogs). Never returns.
[[noreturn]] void export_catalogs(App& app, const std::vector<std::string>& names, bool screens,
                                  commands::ExportOptions options);

}  // namespace ventax::shell
