#pragma once

#include "shell/app.h"

namespace ventax::shell {

// Steps through the six colour entries in the main window; saves the settings file only when
// all six were accepted.
void edit_colors(App& app);

}  // namespace ventax::shell
