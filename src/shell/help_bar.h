#pragma once

#include "shell/app.h"

namespace ventax::shell {

// Lets the user edit the help-bar text in the settings record (the caller saves it).
void enter_help_bar_text(App& app);

}  // namespace ventax::shell
