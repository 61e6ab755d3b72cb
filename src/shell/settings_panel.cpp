// Stand-in until the screen is built.
#include "shell/settings_panel.h"

namespace ventax::shell {

void show_settings_panel(App&) {}

}  // namespace ventax::shell
