// Stand-in until the screen is built.
#include "shell/date_format_list.h"

namespace ventax::shell {

void date_format_list(App&) {}

}  // namespace ventax::shell
