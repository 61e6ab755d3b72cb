#pragma once

#include "shell/app.h"

namespace ventax::shell {

// Runs the full-screen main menu until the program ends. Never returns.
[[noreturn]] void main_menu(App& app, int tab_width);

}  // namespace ventax::shell
