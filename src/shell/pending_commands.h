#pragma once

#include <string>

#include "shell/app.h"

namespace ventax::shell {

// The import command, until it is built: a console line and status 1.
[[noreturn]] void run_import(App& app, const std::string& name);

}  // namespace ventax::shell
