#pragma once

#include "shell/app.h"

namespace ventax::shell {

// Shows the current settings with the flag that changes each, waits for one key and removes
// the panel. Alt-X there ends the program (status 0).
void show_settings_panel(App& app);

}  // namespace ventax::shell
