// The full-screen main window that every screen of the menu draws in, and the opening picture.
#pragma once

#include "shell/app.h"

namespace ventax::shell {

// The main window's first title. The menu's later titles carry five double lines on each side,
// so that each new one covers the one before.
inline constexpr const char* main_window_title = "[ VENTRELLO-SHOWKIT Companion ]";

// Takes the main colours (set 1) as the screen colours and window_attribute, and opens the main
// window (corner 0, 0; inside 78 x 23, bordered) in them with its title unless it is already
// open. Ends the program with status 1 if the window cannot be made.
void setup_main_window(App& app);

// Writes the opening picture into the main window: shaded bars on rows 10 to 14 and 17 to 19
// of the inside, with the program's name and its motto.
void show_splash(App& app);

}  // namespace ventax::shell
