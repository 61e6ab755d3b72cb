#pragma once

#include <string>

#include "shell/app.h"

namespace ventax::shell {

// The export command, until it is built: a console line and status 1.
[[noreturn]] void export_catalog(App& app, const std::string& name);

}  // namespace ventax::shell
