// The date-format list of the -df flag.
#pragma once

#include "shell/app.h"

namespace ventax::shell {

// Lets the user pick one of the four date formats in a light grey list and stores its
// date_order and month_style in the settings record (the caller saves it). Esc, or any key
// that chooses no format, changes nothing.
void date_format_list(App& app);

}  // namespace ventax::shell
