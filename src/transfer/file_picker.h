#pragma once

#include <string>

#include "shell/app.h"
#include "transfer/file_search.h"

namespace ventax::transfer {

// Asks for the file a command works on: typed, or found with F2 and a mask. Returns 1 with the
// name in `name`, or 0 for no file.
int pick_file(shell::App& app, std::string& name, PickCommand command);

}  // namespace ventax::transfer
