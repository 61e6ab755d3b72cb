// Stand-in until the screen is built.
#include "transfer/file_picker.h"

namespace ventax::transfer {

int pick_file(shell::App&, std::string&, PickCommand) { return 0; }

}  // namespace ventax::transfer
