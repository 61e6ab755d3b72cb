#include "shell/startup.h"

namespace ventax::shell {

int run_program(int, char**) { return 0; }

}  // namespace ventax::shell
