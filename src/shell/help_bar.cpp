// Stand-in until the screen is built.
#include "shell/help_bar.h"

namespace ventax::shell {

void enter_help_bar_text(App&) {}

}  // namespace ventax::shell
