// What a command's steps return when the command must stop there, and how the command tells
// it. A step never prints its own failure: it returns a Stop, and the command tells the message
// once and returns the end to the shell, which alone ends the program (program::end_with).
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "program/console.h"
#include "program/program_exit.h"

namespace ventax::commands {

using CommandEnd = program::ProgramExit;

struct Stop {
  CommandEnd end;
  // The whole message with its line ends, not yet told; empty when it was shown already (on a
  // screen) or there is none.
  std::string message;
  bool on_errors = false;  // standard error rather than the console
};

// A step's outcome when it gives nothing else: nothing, and the command goes on; or a Stop.
using StepEnd = std::optional<Stop>;

// Tells the stop's message where it belongs and returns its end.
CommandEnd tell(const Stop& stop, program::Console& console, std::ostream& errors);
// For a command whose every message goes to `console`.
CommandEnd tell(const Stop& stop, program::Console& console);

}  // namespace ventax::commands
