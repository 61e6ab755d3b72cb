#pragma once

#include "shell/app.h"

namespace ventax::shell {

// Lets the user pick one of the four date formats and stores it in the settings record (the
// caller saves it).
void date_format_list(App& app);

}  // namespace ventax::shell
