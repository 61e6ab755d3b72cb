// Stand-ins for the screens that the text-window layer brings; they end the program quietly.
#include "shell/date_format_list.h"
#include "shell/error_exit.h"
#include "shell/help_bar.h"
#include "shell/main_menu.h"

namespace ventax::shell {

void date_format_list(App&) {}

void enter_help_bar_text(App&) {}

void main_menu(App&, int) { error_exit(0); }

}  // namespace ventax::shell
