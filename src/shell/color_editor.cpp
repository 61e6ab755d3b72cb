// Stand-in until the screen is built.
#include "shell/color_editor.h"

namespace ventax::shell {

void edit_colors(App&) {}

}  // namespace ventax::shell
