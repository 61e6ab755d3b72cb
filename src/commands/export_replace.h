// The question the export's screens ask before a file in the standard form or JSON Lines takes
// the place of an existing one beside the catalog: a user's edits there are not lost unasked.
#pragma once

#include <string_view>

#include "screen/display.h"

namespace ventax::commands {

// "NAME exists. Replace it? (Y/N)" in a shadowed window at row 11, centred (a long name is cut
// at the window's edge). True only for y or Y; n, N, Esc and Enter give false (No is the
// default). Other keys are ignored. A window that can't open gives false.
bool ask_replace(screen::Display& display, screen::Attr attr, std::string_view name);

}  // namespace ventax::commands
