// Stand-in until the screen is built.
#include "shell/main_menu.h"

#include "shell/error_exit.h"

namespace ventax::shell {

void main_menu(App&, int) { error_exit(0); }

}  // namespace ventax::shell
