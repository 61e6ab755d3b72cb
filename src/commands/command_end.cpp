/*
 * Prints a Stop's message once, to standard error or the console, then returns its end. An empty
 * message prints nothing.
 */
#include "commands/command_end.h"

namespace ventax::commands {

CommandEnd tell(const Stop& stop, program::Console& console, std::ostream& errors) {
  if (stop.message.empty()) return stop.end;
  if (stop.on_errors) {
    errors << stop.message << std::flush;
  } else {
    console << stop.message;
    console.flush();
  }
  return stop.end;
}

CommandEnd tell(const Stop& stop, program::Console& console) {
  if (!stop.message.empty()) {
    console << stop.message;
    console.flush();
  }
  return stop.end;
}

}  // namespace ventax::commands
